/*
 * Keeps two maps from command to image index, one for standard and one for user images, and a
 * separate list of commands that menus show without an image. The maps are filled at run time and
 * are not saved; LoadState and SaveState move only the list, under a registry key built from the
 * profile name. Absent images read as -1 throughout.
 */
#include "ZYSPCommandManager.h"

#include "toolkit/docking/ZYSPNames.h"
#include "toolkit/docking/ZYSPRegistry.h"

namespace {

const wchar_t kKeyPattern[] = L"%sZYSCommandManager";
const wchar_t kCommandsWithoutImagesValue[] = L"CommandsWithoutImages";

constexpr UINT kNoCommand = static_cast<UINT>(-1);

CString KeyFor(LPCTSTR profileName)
{
    CString key;
    key.Format(kKeyPattern, static_cast<LPCTSTR>(BuildRegistryPath(zyspCommandManagerSection, profileName)));
    return key;
}

int Lookup(const CMap<UINT, UINT, int, int>& images, UINT command)
{
    int image = -1;
    return images.Lookup(command, image) ? image : -1;
}

} // namespace

CZYSPCommandManager::CZYSPCommandManager() = default;

CZYSPCommandManager::~CZYSPCommandManager() = default;

void CZYSPCommandManager::SetCommandImage(UINT command, int image, BOOL userImage)
{
    if (command == 0 || command == kNoCommand)
        return;
    CMap<UINT, UINT, int, int>& own = userImage ? m_userImages : m_standardImages;
    const CMap<UINT, UINT, int, int>& other = userImage ? m_standardImages : m_userImages;
    // An image of 0 or more in the other map blocks this one: with standard image 3 set, user
    // image 7 is ignored. A negative entry there does not block, and a repeated call for the same
    // kind replaces the index.
    if (Lookup(other, command) >= 0)
        return;
    own[command] = image;
}

int CZYSPCommandManager::GetCommandImage(UINT command, BOOL userImage) const
{
    return Lookup(userImage ? m_userImages : m_standardImages, command);
}

void CZYSPCommandManager::ClearUserCommandImage(UINT command)
{
    // With its user image gone, the command can take a standard one again.
    m_userImages.RemoveKey(command);
}

void CZYSPCommandManager::ClearAllImages()
{
    m_standardImages.RemoveAll();
    m_userImages.RemoveAll();
    m_commandsWithoutImages.RemoveAll();
}

void CZYSPCommandManager::EnableMenuImage(UINT command, BOOL shown)
{
    // Looking first keeps each command listed at most once, so one removal is enough to clear it.
    POSITION position = m_commandsWithoutImages.Find(command);
    if (shown) {
        if (position)
            m_commandsWithoutImages.RemoveAt(position);
    } else if (!position) {
        m_commandsWithoutImages.AddTail(command);
    }
}

BOOL CZYSPCommandManager::IsShownWithoutImage(UINT command) const
{
    return m_commandsWithoutImages.Find(command) != nullptr;
}

BOOL CZYSPCommandManager::LoadState(LPCTSTR profileName)
{
    CZYSPRegistry registry(FALSE, TRUE);
    if (!registry.Open(KeyFor(profileName)))
        return FALSE;
    // Read aside: a damaged value leaves the list as it was, and loading
    // replaces the list rather than adding to it.
    CList<UINT, UINT> loaded(10);
    // The cast selects the overload that takes a CObject, so the list goes through its own
    // serialisation; SaveState does the same.
    if (!registry.Read(kCommandsWithoutImagesValue, static_cast<CObject&>(loaded)))
        return FALSE;
    m_commandsWithoutImages.RemoveAll();
    m_commandsWithoutImages.AddTail(&loaded);
    return TRUE;
}

BOOL CZYSPCommandManager::SaveState(LPCTSTR profileName)
{
    CZYSPRegistry registry(FALSE, FALSE);
    // The value is written only once the key has been created.
    return registry.CreateKey(KeyFor(profileName))
           && registry.Write(kCommandsWithoutImagesValue, static_cast<CObject&>(m_commandsWithoutImages));
}

int GetCommandImageIndex(UINT command, BOOL userImage)
{
    return GetCommandManager()->GetCommandImage(command, userImage);
}
