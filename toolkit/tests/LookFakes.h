/*
 * Lets look code run without real windows by passing off small structs as toolkit objects. A test
 * fills the facts of a fake and gives the pointer from Get to a look; the look asks the installed
 * reader, which casts the pointer back and copies the facts out. The casts are sound only as a
 * pair, so a fake pointer must reach nothing but these readers. The reader lists are global, so
 * the LookFakes object has to outlive each use of a fake.
 */
#pragma once
// Fakes for the look tests: plain records that stand where the looks expect a
// bar, button, popup, caption button or mini frame, and readers that hand
// their facts to the looks. While a LookFakes object lives, its readers are
// the only ones installed; the real ones come back afterwards.

#include "toolkit/commandbars/ZYSPLookReaders.h"

#include <utility>
#include <vector>

// Get hands out the fake's own address under the other type. No such object exists behind it, so
// calling a member through the pointer would read these facts as something else.
struct FakeBar {
    ZYSPBarFacts facts;
    CZYSPBaseControlBar* Get() { return reinterpret_cast<CZYSPBaseControlBar*>(this); }
};

struct FakeButton {
    ZYSPButtonFacts facts;
    CZYSPToolbarButton* Get() { return reinterpret_cast<CZYSPToolbarButton*>(this); }
};

struct FakePopupMenu {
    ZYSPPopupMenuFacts facts;
    CZYSPPopupMenu* Get() { return reinterpret_cast<CZYSPPopupMenu*>(this); }
};

struct FakeCaptionButton {
    ZYSPCaptionButtonFacts facts;
    CZYSPCaptionButton* Get() { return reinterpret_cast<CZYSPCaptionButton*>(this); }
};

struct FakeMiniFrame {
    ZYSPMiniFrameFacts facts;
    CZYSPMiniFrameWnd* Get() { return reinterpret_cast<CZYSPMiniFrameWnd*>(this); }
};

// The position in tabs is the tab index the looks ask for.
struct FakeTabWnd {
    ZYSPTabWndFacts facts;
    std::vector<ZYSPTabFacts> tabs;
    CZYSPBaseTabWnd* Get() { return reinterpret_cast<CZYSPBaseTabWnd*>(this); }
};

struct FakeTabButton {
    ZYSPTabButtonFacts facts;
    CZYSPButton* Get() { return reinterpret_cast<CZYSPButton*>(this); }
};

template <class Reader>
class ReplacedReaders {
public:
    // The old list is moved into m_saved and a list with just the fake takes its place, in one
    // step.
    explicit ReplacedReaders(Reader fake) : m_saved(std::exchange(ZYSPLookReaderList<Reader>(), {fake})) {}
    ~ReplacedReaders() { ZYSPLookReaderList<Reader>() = std::move(m_saved); }
    // A copy would put the saved list back a second time, so there is none.
    ReplacedReaders(const ReplacedReaders&) = delete;
    ReplacedReaders& operator=(const ReplacedReaders&) = delete;

private:
    std::vector<Reader> m_saved;
};

class LookFakes {
public:
    // The toolbar-wide settings the looks read while this object lives.
    static ZYSPToolbarSettings& Settings()
    {
        // Static, so that the settings reader, a lambda without captures, can reach it.
        static ZYSPToolbarSettings settings;
        return settings;
    }

    // Starts from defaults, so that settings changed by an earlier test do not carry over.
    LookFakes() { Settings() = ZYSPToolbarSettings(); }

private:
    ReplacedReaders<ZYSPBarReader> m_bars{[](const CZYSPBaseControlBar& bar, ZYSPBarFacts& facts) {
        facts = reinterpret_cast<const FakeBar&>(bar).facts;
    }};
    ReplacedReaders<ZYSPButtonReader> m_buttons{[](const CZYSPToolbarButton& button, ZYSPButtonFacts& facts) {
        facts = reinterpret_cast<const FakeButton&>(button).facts;
    }};
    ReplacedReaders<ZYSPPopupMenuReader> m_menus{[](const CZYSPPopupMenu& menu, ZYSPPopupMenuFacts& facts) {
        facts = reinterpret_cast<const FakePopupMenu&>(menu).facts;
    }};
    ReplacedReaders<ZYSPCaptionButtonReader> m_captionButtons{
        [](const CZYSPCaptionButton& button, ZYSPCaptionButtonFacts& facts) {
            facts = reinterpret_cast<const FakeCaptionButton&>(button).facts;
        }};
    ReplacedReaders<ZYSPMiniFrameReader> m_miniFrames{[](const CZYSPMiniFrameWnd& frame, ZYSPMiniFrameFacts& facts) {
        facts = reinterpret_cast<const FakeMiniFrame&>(frame).facts;
    }};
    ReplacedReaders<ZYSPTabWndReader> m_tabWnds{[](const CZYSPBaseTabWnd& tabWnd, ZYSPTabWndFacts& facts) {
        facts = reinterpret_cast<const FakeTabWnd&>(tabWnd).facts;
    }};
    ReplacedReaders<ZYSPTabReader> m_tabs{[](const CZYSPBaseTabWnd& tabWnd, int tab, ZYSPTabFacts& facts) {
        const auto& tabs = reinterpret_cast<const FakeTabWnd&>(tabWnd).tabs;
        // An index outside the vector leaves facts as the caller passed them: with two tabs, -1
        // and 2 change nothing.
        if (tab >= 0 && tab < static_cast<int>(tabs.size()))
            facts = tabs[tab];
    }};
    ReplacedReaders<ZYSPTabButtonReader> m_tabButtons{[](const CZYSPButton& button, ZYSPTabButtonFacts& facts) {
        facts = reinterpret_cast<const FakeTabButton&>(button).facts;
    }};
    // Copies at each call, so a test may change Settings() after creating the object.
    ReplacedReaders<ZYSPToolbarSettingsReader> m_settings{[](ZYSPToolbarSettings& settings) {
        settings = Settings();
    }};
};
