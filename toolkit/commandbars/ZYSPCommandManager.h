#pragma once
// The toolkit's one registry of command images: which image of the standard
// strip, or of the user strip, shows each command, and which commands menus
// show without an image.

#include "classlib/List.h"
#include "classlib/Map.h"
#include "classlib/Object.h"

class CZYSPCommandManager : public CObject {
public:
    CZYSPCommandManager();
    ~CZYSPCommandManager() override;
    CZYSPCommandManager(const CZYSPCommandManager&) = delete;
    CZYSPCommandManager& operator=(const CZYSPCommandManager&) = delete;

    // A command keeps the image of the kind registered first: a user image
    // never replaces a standard one of 0 or more, nor the reverse. Commands
    // 0 and -1 are ignored.
    void SetCommandImage(UINT command, int image, BOOL userImage = FALSE);
    // -1 when the command has none of that kind.
    int GetCommandImage(UINT command, BOOL userImage = FALSE) const;
    void ClearUserCommandImage(UINT command);
    void ClearAllImages();

    // shown FALSE lists the command once; TRUE takes it off the list.
    void EnableMenuImage(UINT command, BOOL shown);
    BOOL IsShownWithoutImage(UINT command) const;
    const CList<UINT, UINT>& GetCommandsWithoutImages() const { return m_commandsWithoutImages; }

    // The list under "%sZYSCommandManager" of the toolkit path for the
    // profile; FALSE, with the list unchanged, when the key or value cannot
    // be read or written.
    BOOL LoadState(LPCTSTR profileName);
    BOOL SaveState(LPCTSTR profileName);

private:
    CMap<UINT, UINT, int, int> m_standardImages;
    CMap<UINT, UINT, int, int> m_userImages;
    CList<UINT, UINT> m_commandsWithoutImages{10};
};

// The global instance, built with the toolkit's static objects.
CZYSPCommandManager* GetCommandManager();
// GetCommandImage on the global instance.
int GetCommandImageIndex(UINT command, BOOL userImage = FALSE);
