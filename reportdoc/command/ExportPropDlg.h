#pragma once
// The report properties dialog shown before a report is generated: the
// report options of the document and whether to show the dialog again.

#include "framework/dialogs/QVDialog.h"
#include "framework/controls/ButtonControls.h"

#include <array>

class CKavDocProperties;
class CKavPrefs;

class CExportPropDlg : public CQVDialog {
public:
    // properties and prefs are not owned and must outlive the dialog.
    CExportPropDlg(CKavDocProperties& properties, CKavPrefs& prefs, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    // After OK: whether any report option changed, and whether the grayscale
    // default did. "Show this dialog again" never counts as a change.
    bool IsChanged() const { return changed_; }
    bool IsGrayscaleChanged() const { return grayscaleChanged_; }

protected:
    void OnOK() override;

private:
    // A report option and the check box that shows it.
    struct OptionBox {
        CQVButtonControl* box;
        UINT id;
        bool (CKavDocProperties::*get)() const;
        void (CKavDocProperties::*set)(bool);
    };
    static constexpr size_t kOptionCount = 6;
    std::array<OptionBox, kOptionCount> OptionBoxes();

    CKavDocProperties& properties_;  // not owned
    CKavPrefs& prefs_;               // not owned
    CQVButtonControl titlePage_;
    CQVButtonControl contents_;
    CQVButtonControl numbering_;
    CQVButtonControl grayscale_;
    CQVButtonControl watermarks_;
    CQVButtonControl showAgain_;
    CQVButtonControl descriptions_;
    bool changed_ = false;
    bool grayscaleChanged_ = false;
};

// Runs the dialog modally; false after Cancel, which changes nothing. After
// OK, changed and grayscaleChanged tell what changed.
bool RunExportPropDlg(CKavDocProperties& properties, CKavPrefs& prefs, CWnd* parent, bool& changed,
                      bool& grayscaleChanged);
