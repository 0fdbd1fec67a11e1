// Image strips: loading from resources and files, the standard greys, the
// faded copy, drawing in its states, sharing, copying and saving.

#include "toolkit/commandbars/ZYSPToolBarImages.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/tests/MemoryCanvas.h"
#include "toolkit/tests/PinnedLookColors.h"
#include "toolkit/tests/ToolkitTestImages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// Red doubles as the marker tests look for: in the strip fixtures, image n has a red pixel in its
// top row at column n, so image 9 drawn at (2, 3) shows red at (11, 3).
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// GetTempPathW ends its result with a backslash, so callers append a bare file name directly.
std::wstring TempFolder()
{
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    return folder;
}

// Keeps everything up to and including the last backslash. With no backslash, npos + 1 wraps to 0
// and the result is empty.
std::wstring ExecutableFolder()
{
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring path(module);
    return path.substr(0, path.rfind(L'\\') + 1);
}

// Returns an empty vector when the file can't be opened. Inside this namespace the name hides the
// Win32 function, which is why the call below needs its leading "::".
std::vector<BYTE> ReadFile(const std::wstring& path)
{
    std::vector<BYTE> bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    bytes.resize(GetFileSize(file, nullptr));
    DWORD read = 0;
    ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    // Trims the buffer to what was really read, so a short read can't leave trailing zeros that
    // would upset a byte-for-byte comparison.
    bytes.resize(read);
    return bytes;
}

// A .bmp file made from a fixture resource: the resource is the file less its 14-byte header.
void WriteFixtureFile(UINT resourceId, const std::wstring& path)
{
    // Resource type 2 is RT_BITMAP. The ASSERT macros return from the enclosing function only, so
    // this helper must be void, and after a failure here the calling test still carries on.
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(2));
    ASSERT_NE(found, nullptr);
    const DWORD size = SizeofResource(nullptr, found);
    const auto* dib = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(dib);
    // A biClrUsed of zero means a full table, so a 4-bit image has 1 << 4 = 16 entries. Above 8
    // bits no table is counted.
    const DWORD colors = header->biBitCount <= 8 ? (header->biClrUsed ? header->biClrUsed : 1u << header->biBitCount) : 0;
    // Where the pixels start: with a 40-byte info header, a full 4-bit image gives 14 + 40 + 64 =
    // 118, and a 24-bit one 14 + 40 = 54.
    const DWORD offset = 14 + header->biSize + colors * 4;
    // The bytes not named here are zero, which leaves the two reserved words at offsets 6 and 8
    // correctly empty.
    BYTE fileHeader[14] = {'B', 'M'};
    const DWORD total = size + 14;
    // The size and offset fields sit at 2 and 10, not on 4-byte boundaries, so they are copied
    // bytewise instead of being written through a DWORD pointer.
    memcpy(fileHeader + 2, &total, 4);
    memcpy(fileHeader + 10, &offset, 4);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, fileHeader, 14, &written, nullptr);
    WriteFile(file, dib, size, &written, nullptr);
    CloseHandle(file);
}

// DeleteFileW fails on a read-only file, so the attribute is cleared first; the save test leaves
// its file in that state.
void RemoveFile(const std::wstring& path)
{
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path.c_str());
}

// A 32-bit bitmap of width x height filled with ground, with a square of
// colour at (x, y).
HBITMAP MakeBitmap(int width, int height, COLORREF ground, RECT square = {}, COLORREF color = 0)
{
    // The square's right and bottom edges are exclusive: {2, 2, 6, 6} paints pixels 2 to 5 each
    // way. The default empty square runs neither loop and leaves plain ground.
    MemoryCanvas canvas(width, height, ground);
    for (int y = square.top; y < square.bottom; ++y)
        for (int x = square.left; x < square.right; ++x)
            canvas.Set(x, y, color);
    // The copy outlives the local canvas. The caller owns it and must call DeleteObject, as the
    // tests do once the strip has taken the image.
    return static_cast<HBITMAP>(CopyImage(canvas.Bitmap(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

class ToolBarImagesTest : public PinnedLookColors {
protected:
    // Draws image index of the strip onto a fresh canvas at (x, y).
    static BOOL DrawOnto(CZYSPToolBarImages& strip, MemoryCanvas& canvas, int x, int y, int index, BOOL disabled = FALSE,
                         BOOL shadow = FALSE, BOOL faded = FALSE, SIZE dest = {0, 0})
    {
        // Draw has to run between PrepareDraw and EndDraw with the same state. If preparing fails
        // there is nothing to end. A dest of {0, 0} draws images at their own size.
        CZYSPDrawState state;
        if (!strip.PrepareDraw(state, dest.cx, dest.cy, faded))
            return FALSE;
        // The result is held back so that EndDraw still runs when Draw refuses, as it does for an
        // index outside the strip. The faded flag goes to both calls, because preparing the faded
        // copy doesn't make Draw use it.
        const BOOL drawn = strip.Draw(&canvas.Dc(), x, y, index, FALSE, disabled, FALSE, shadow, faded);
        strip.EndDraw(state);
        return drawn;
    }
};

TEST_F(ToolBarImagesTest, CountsImagesAndRefusesIndicesOutsideTheStrip)
{
    CZYSPToolBarImages strip;
    // A new strip starts at 16 x 15, so tests using the 16 x 16 fixtures set the size before
    // loading.
    EXPECT_EQ(strip.GetImageSize(), CSize(16, 15));
    strip.SetImageSize(CSize(16, 16));
    ASSERT_TRUE(strip.Load(IDB_TEST_STRIP24));
    EXPECT_EQ(strip.GetCount(), 10);

    MemoryCanvas canvas(40, 20, kGround);
    // Comparing the whole canvas before and after shows that a refused index, one past the end or
    // negative, touches no pixel.
    const auto before = canvas.Pixels();
    EXPECT_FALSE(DrawOnto(strip, canvas, 0, 0, 10));
    EXPECT_FALSE(DrawOnto(strip, canvas, 0, 0, -1));
    EXPECT_EQ(canvas.Pixels(), before);

    // Image 9 at (2, 3) covers columns 2 to 17, so the ground checks at 1 and 18 are the pixels
    // just outside it.
    ASSERT_TRUE(DrawOnto(strip, canvas, 2, 3, 9));
    EXPECT_EQ(canvas.Get(2 + 9, 3), kRed);            // the marker of image 9
    EXPECT_EQ(canvas.Get(2 + 0, 3 + 5), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(canvas.Get(1, 3), kGround);
    EXPECT_EQ(canvas.Get(18, 3), kGround);
}

TEST_F(ToolBarImagesTest, AppendingAResourceTwiceAddsItsImagesOnce)
{
    CZYSPToolBarImages strip;
    strip.SetImageSize(CSize(16, 16));
    ASSERT_TRUE(strip.Load(IDB_TEST_STRIP24, nullptr, TRUE));
    // With the third argument TRUE, Load appends. Repeating a resource already in the strip still
    // reports success but adds no images.
    ASSERT_TRUE(strip.Load(IDB_TEST_STRIP24, nullptr, TRUE));
    EXPECT_EQ(strip.GetCount(), 10);
    ASSERT_TRUE(strip.Load(IDB_TEST_STRIP4, nullptr, TRUE));
    EXPECT_EQ(strip.GetCount(), 20);
    EXPECT_EQ(strip.GetResourceOffset(IDB_TEST_STRIP24), 0);
    EXPECT_EQ(strip.GetResourceOffset(IDB_TEST_STRIP4), 10);
    EXPECT_EQ(strip.GetResourceOffset(12345), -1);
    // An unknown resource fails the append and leaves the 20 images already there in place.
    EXPECT_FALSE(strip.Load(12345, nullptr, TRUE));
    EXPECT_EQ(strip.GetCount(), 20);

    MemoryCanvas canvas(20, 20, kGround);
    // The second resource starts at offset 10, so strip index 13 is its image 3, with the marker
    // at column 3.
    ASSERT_TRUE(DrawOnto(strip, canvas, 0, 0, 13));
    EXPECT_EQ(canvas.Get(3, 0), kRed);   // image 3 of the second resource

    // Reloading rebuilds both resources, each once.
    ASSERT_TRUE(strip.Reload());
    EXPECT_EQ(strip.GetCount(), 20);
    EXPECT_EQ(strip.GetResourceOffset(IDB_TEST_STRIP4), 10);
}

TEST_F(ToolBarImagesTest, TrueColourStripMapsTheStandardGreysToSystemColours)
{
    CZYSPToolBarImages strip;
    strip.SetImageSize(CSize(16, 16));
    ASSERT_TRUE(strip.Load(IDB_TEST_STRIP24));
    EXPECT_EQ(strip.GetBitsPerPixel(), 24);
    MemoryCanvas canvas(16, 16, kGround);
    ASSERT_TRUE(DrawOnto(strip, canvas, 0, 0, 0));
    // Image 0 has four vertical bands, each four columns wide. The loop samples x = 1, 5, 9 and 13
    // on row 5, clear of the marker in row 0.
    const int columnsOf[] = {COLOR_BTNTEXT, COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNHIGHLIGHT};
    for (int band = 0; band < 4; ++band)
        EXPECT_EQ(canvas.Get(band * 4 + 1, 5), GetSysColor(columnsOf[band])) << "band " << band;
}

TEST_F(ToolBarImagesTest, SixteenColourStripKeepsItsGreysAndDrawsFromTheFadedCopy)
{
    CZYSPToolBarImages strip;
    strip.SetImageSize(CSize(16, 16));
    ASSERT_TRUE(strip.Load(IDB_TEST_STRIP4));
    EXPECT_EQ(strip.GetBitsPerPixel(), 4);
    ASSERT_NE(strip.GetFadedImageWell(), nullptr);

    MemoryCanvas normal(16, 16, kGround);
    ASSERT_TRUE(DrawOnto(strip, normal, 0, 0, 0));
    // Black stays literal black in a 4-bit strip, where the 24-bit strip gives COLOR_BTNTEXT at
    // the same pixel.
    EXPECT_EQ(normal.Get(1, 5), RGB(0, 0, 0));

    MemoryCanvas faded(16, 16, kGround);
    CZYSPDrawState state;
    // Prepared by hand instead of through DrawOnto, so that one prepared state serves both Draw
    // calls and the faded selection can be checked between them.
    ASSERT_TRUE(strip.PrepareDraw(state, 0, 0, TRUE));
    EXPECT_TRUE(strip.IsFadedSelected());
    ASSERT_TRUE(strip.Draw(&faded.Dc(), 0, 0, 0, FALSE, FALSE, FALSE, FALSE, TRUE));
    // A call that does not ask for the faded copy draws the normal strip.
    MemoryCanvas unfaded(16, 16, kGround);
    ASSERT_TRUE(strip.Draw(&unfaded.Dc(), 0, 0, 0));
    strip.EndDraw(state);
    EXPECT_FALSE(strip.IsFadedSelected());

    // Column 5 lies in the second band, the dark grey one. Fading must make it lighter, and for a
    // grey the red channel alone is enough to tell.
    const COLORREF shadowNormal = normal.Get(5, 5);
    const COLORREF shadowFaded = faded.Get(5, 5);
    EXPECT_GT(GetRValue(shadowFaded), GetRValue(shadowNormal));
    EXPECT_EQ(unfaded.Get(5, 5), shadowNormal);

    // Strips of more than 16 colours never draw from the faded copy.
    CZYSPToolBarImages trueColor;
    trueColor.SetImageSize(CSize(16, 16));
    ASSERT_TRUE(trueColor.Load(IDB_TEST_STRIP24));
    CZYSPDrawState other;
    // Asking for the faded copy is no error here: preparing succeeds and simply leaves it
    // unselected.
    ASSERT_TRUE(trueColor.PrepareDraw(other, 0, 0, TRUE));
    EXPECT_FALSE(trueColor.IsFadedSelected());
    trueColor.EndDraw(other);
}

TEST_F(ToolBarImagesTest, TransparentColourLeavesTheTargetAndStretchingScales)
{
    CZYSPToolBarImages strip;
    strip.SetImageSize(CSize(8, 8));
    HBITMAP source = MakeBitmap(8, 8, kMagenta, {2, 2, 6, 6}, kRed);
    ASSERT_EQ(strip.AddImage(source), 0);
    // The strip is drawn after its source is deleted, so the test also relies on AddImage having
    // taken its own copy of the pixels.
    DeleteObject(source);
    strip.SetTransparentColor(kMagenta);

    MemoryCanvas plain(12, 12, kGround);
    // Drawn at (1, 1), the red square at 2 to 5 lands on 3 to 6. Pixels 1 and 7 fall on magenta
    // and keep the canvas ground.
    ASSERT_TRUE(DrawOnto(strip, plain, 1, 1, 0));
    EXPECT_EQ(plain.Get(1, 1), kGround);
    EXPECT_EQ(plain.Get(3, 3), kRed);
    EXPECT_EQ(plain.Get(6, 6), kRed);
    EXPECT_EQ(plain.Get(7, 7), kGround);

    MemoryCanvas stretched(20, 20, kGround);
    // Stretching 8 to 16 doubles coordinates: red covers 4 to 11, so 3 and 12 are the nearest
    // transparent pixels, and 17 is beyond the image.
    ASSERT_TRUE(DrawOnto(strip, stretched, 0, 0, 0, FALSE, FALSE, FALSE, {16, 16}));
    EXPECT_EQ(stretched.Get(3, 3), kGround);
    EXPECT_EQ(stretched.Get(4, 4), kRed);
    EXPECT_EQ(stretched.Get(11, 11), kRed);
    EXPECT_EQ(stretched.Get(12, 12), kGround);
    EXPECT_EQ(stretched.Get(17, 17), kGround);
}

TEST_F(ToolBarImagesTest, DisabledImagesAreEmbossedOrFlatAsTheLookSays)
{
    CZYSPVisualManager::SetDefaultManager(nullptr);
    CZYSPVisualManager* look = CZYSPVisualManager::GetInstance();
    CZYSPToolBarImages strip;
    strip.SetImageSize(CSize(16, 16));
    HBITMAP source = MakeBitmap(16, 16, kFace, {4, 4, 8, 8}, RGB(0, 0, 0));
    ASSERT_EQ(strip.AddImage(source), 0);
    DeleteObject(source);

    // The flag is set on the manager instance that drawing consults, so the default manager is
    // reset both before and after this test.
    look->embossDisabledImages = TRUE;
    MemoryCanvas embossed(20, 20, kGround);
    ASSERT_TRUE(DrawOnto(strip, embossed, 0, 0, 0, TRUE));
    // The shadow square stays at 4 to 7, while the highlight lies one pixel down and right at 5 to
    // 8. The shadow wins where they overlap, so (7, 7) is shadow and only the edge at (8, 8) shows
    // highlight.
    EXPECT_EQ(embossed.Get(4, 4), kShadow);
    EXPECT_EQ(embossed.Get(7, 7), kShadow);
    EXPECT_EQ(embossed.Get(8, 8), kHighlight);
    EXPECT_EQ(embossed.Get(2, 2), kGround);

    look->embossDisabledImages = FALSE;
    MemoryCanvas flat(20, 20, kGround);
    ASSERT_TRUE(DrawOnto(strip, flat, 0, 0, 0, TRUE));
    EXPECT_EQ(flat.Get(4, 4), kShadow);
    // Without embossing there is no offset highlight, so the pixel just past the square keeps the
    // ground.
    EXPECT_EQ(flat.Get(8, 8), kGround);
    CZYSPVisualManager::SetDefaultManager(nullptr);
}

TEST_F(ToolBarImagesTest, ShadowsNeedMoreThanEightBitsPerPixel)
{
    CZYSPToolBarImages strip;   // built after the colours are pinned: its shadow colour is kShadow
    strip.SetImageSize(CSize(16, 16));
    HBITMAP source = MakeBitmap(16, 16, kFace, {4, 4, 8, 8}, RGB(0, 0, 0));
    ASSERT_EQ(strip.AddImage(source), 0);
    DeleteObject(source);

    MemoryCanvas shadowed(16, 16, kWhite);
    ASSERT_TRUE(DrawOnto(strip, shadowed, 0, 0, 0, FALSE, TRUE));
    // The black square is recoloured to the shadow colour, and the button-face pixels around it
    // leave the target white.
    EXPECT_EQ(shadowed.Get(5, 5), kShadow);
    EXPECT_EQ(shadowed.Get(1, 1), kWhite);

    zyspGlobalData.screenBitsPerPixel = 8;
    MemoryCanvas none(16, 16, kWhite);
    // At 8 bits per pixel the call still returns TRUE, yet paints nothing; callers can't tell from
    // the result that the shadow was skipped.
    EXPECT_TRUE(DrawOnto(strip, none, 0, 0, 0, FALSE, TRUE));
    EXPECT_EQ(none.Get(5, 5), kWhite);
}

TEST_F(ToolBarImagesTest, SharedViewDrawsTheSameImagesAndRefusesChanges)
{
    CZYSPToolBarImages owner;
    owner.SetImageSize(CSize(16, 16));
    ASSERT_TRUE(owner.Load(IDB_TEST_STRIP24));
    {
        // The view lives in an inner block so that its destructor runs before the owner's bitmap
        // is examined below.
        CZYSPToolBarImages view;
        owner.ShareInto(view);
        EXPECT_TRUE(view.IsShared());
        EXPECT_TRUE(view.IsReadOnly());
        EXPECT_EQ(view.GetImageWell(), owner.GetImageWell());
        EXPECT_EQ(view.GetCount(), 10);
        EXPECT_FALSE(view.Load(IDB_TEST_STRIP4));
        EXPECT_EQ(view.AddImage(owner.GetImageWell()), -1);
        // Clear on a shared view neither detaches nor deletes the bitmap it borrows.
        view.Clear();
        EXPECT_EQ(view.GetImageWell(), owner.GetImageWell());
        MemoryCanvas canvas(16, 16, kGround);
        ASSERT_TRUE(DrawOnto(view, canvas, 0, 0, 4));
        EXPECT_EQ(canvas.Get(4, 0), kRed);
    }
    BITMAP still = {};
    // GetObjectW returns 0 for a deleted handle, so a nonzero result means the owner's bitmap
    // survived the view.
    EXPECT_NE(GetObjectW(owner.GetImageWell(), sizeof still, &still), 0) << "the view deleted the owner's bitmap";
}

TEST_F(ToolBarImagesTest, CopyToMakesAnIndependentStrip)
{
    CZYSPToolBarImages source;
    source.SetImageSize(CSize(16, 16));
    ASSERT_TRUE(source.Load(IDB_TEST_STRIP4, nullptr, TRUE));
    source.SetTransparentColor(kWhite);
    CZYSPToolBarImages copy;
    ASSERT_TRUE(source.CopyTo(copy));
    EXPECT_NE(copy.GetImageWell(), source.GetImageWell());
    EXPECT_EQ(copy.GetCount(), 10);
    EXPECT_EQ(copy.GetTransparentColor(), kWhite);
    EXPECT_EQ(copy.GetResourceOffset(IDB_TEST_STRIP4), 0);
    EXPECT_EQ(copy.GetBitsPerPixel(), 4);
    // Recolouring only the copy, then drawing image 2 from both, proves the pixels are separate:
    // the marker turns green in the copy and stays red in the source.
    ASSERT_TRUE(copy.ReplaceColor(FALSE, RGB(255, 0, 0), RGB(0, 255, 0)));

    MemoryCanvas fromSource(16, 16, kGround), fromCopy(16, 16, kGround);
    ASSERT_TRUE(DrawOnto(source, fromSource, 0, 0, 2));
    ASSERT_TRUE(DrawOnto(copy, fromCopy, 0, 0, 2));
    EXPECT_EQ(fromSource.Get(2, 0), kRed);
    EXPECT_EQ(fromCopy.Get(2, 0), RGB(0, 255, 0));

    CZYSPToolBarImages view;
    source.ShareInto(view);
    // A strip that shares another's images is refused as a copy target, and a replacement colour
    // of -1 is refused as well.
    EXPECT_FALSE(source.CopyTo(view));
    EXPECT_FALSE(copy.ReplaceColor(FALSE, kRed, static_cast<COLORREF>(-1)));
}

TEST_F(ToolBarImagesTest, BareFileNamesAreFoundBesideTheExecutable)
{
    const std::wstring name = L"zysp-strip-beside.bmp";
    const std::wstring beside = ExecutableFolder() + name;
    WriteFixtureFile(IDB_TEST_STRIP4, beside);
    CZYSPToolBarImages strip;
    strip.SetImageSize(CSize(16, 16));
    ASSERT_TRUE(strip.LoadFromFile(name.c_str()));
    EXPECT_TRUE(strip.IsUserImages());
    EXPECT_EQ(strip.GetCount(), 10);
    // The strip reports the full path where the file was found, not the bare name it was given.
    EXPECT_EQ(std::wstring(strip.GetFilePath().GetString()), beside);
    RemoveFile(beside);

    // A path with a forward slash is taken as it stands.
    std::wstring slashed = TempFolder() + L"zysp-strip-slashed.bmp";
    WriteFixtureFile(IDB_TEST_STRIP24, slashed);
    for (wchar_t& c : slashed)
        if (c == L'\\')
            c = L'/';
    ASSERT_TRUE(strip.LoadFromFile(slashed.c_str()));
    EXPECT_EQ(std::wstring(strip.GetFilePath().GetString()), slashed);
    RemoveFile(slashed);

    EXPECT_FALSE(strip.LoadFromFile(L"zysp-no-such-strip.bmp"));
    // A failed file load empties the strip, dropping the images loaded before it, unlike a failed
    // resource append, which keeps them.
    EXPECT_EQ(strip.GetCount(), 0);
    EXPECT_EQ(strip.GetImageWell(), nullptr);
}

TEST_F(ToolBarImagesTest, SaveWritesNothingUnmodifiedAndRefusesReadOnlyFiles)
{
    const std::wstring path = TempFolder() + L"zysp-strip-save.bmp";
    WriteFixtureFile(IDB_TEST_STRIP4, path);
    const std::vector<BYTE> original = ReadFile(path);
    {
        CZYSPToolBarImages strip;
        strip.SetImageSize(CSize(16, 16));
        ASSERT_TRUE(strip.LoadFromFile(path.c_str()));
        // Saving an unmodified strip counts as success, and the file's bytes must stay identical.
        EXPECT_TRUE(strip.Save());
        EXPECT_EQ(ReadFile(path), original);
    }
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
    {
        CZYSPToolBarImages strip;
        strip.SetImageSize(CSize(16, 16));
        ASSERT_TRUE(strip.LoadFromFile(path.c_str()));
        // The file's read-only attribute carries over to the strip at load time, and Save then
        // fails.
        EXPECT_TRUE(strip.IsReadOnly());
        EXPECT_FALSE(strip.Save());
    }
    RemoveFile(path);

    CZYSPToolBarImages resourceStrip;
    ASSERT_TRUE(resourceStrip.Load(IDB_TEST_STRIP4));
    // A strip loaded from a resource can't be saved, even when a path is given.
    EXPECT_FALSE(resourceStrip.Save((TempFolder() + L"zysp-never.bmp").c_str()));
}

TEST_F(ToolBarImagesTest, SavedStripKeepsTheStandardGreysInItsColourTable)
{
    const std::wstring path = TempFolder() + L"zysp-strip-user.bmp";
    const std::wstring saved = TempFolder() + L"zysp-strip-saved.bmp";
    WriteFixtureFile(IDB_TEST_STRIP4, path);
    CZYSPToolBarImages strip;
    strip.SetImageSize(CSize(16, 16));
    ASSERT_TRUE(strip.LoadFromFile(path.c_str()));
    // A 32-bit source in two colours, white top row over dark grey, both present in the 16-colour
    // table, so conversion to the strip's 4 bits loses nothing.
    HBITMAP replacement = MakeBitmap(16, 16, RGB(128, 128, 128), {0, 0, 16, 1}, RGB(255, 255, 255));
    ASSERT_TRUE(strip.UpdateImage(1, replacement));
    DeleteObject(replacement);
    EXPECT_TRUE(strip.IsModified());
    ASSERT_TRUE(strip.Save(saved.c_str()));
    EXPECT_FALSE(strip.IsModified());

    const std::vector<BYTE> bytes = ReadFile(saved);
    // File header, info header and 16 four-byte colours: at least 118 bytes must exist before the
    // fixed offsets below are read.
    ASSERT_GE(bytes.size(), 14u + 40u + 64u);
    // BMP fields are little-endian, so the byte at the higher address is shifted up. The signature
    // "BM" therefore reads as 0x4D42.
    auto word = [&](size_t at) { return static_cast<DWORD>(bytes[at] | bytes[at + 1] << 8); };
    auto dword = [&](size_t at) { return word(at) | word(at + 2) << 16; };
    EXPECT_EQ(word(0), 0x4D42u);
    EXPECT_EQ(dword(2), bytes.size());
    EXPECT_EQ(word(6), 0u);
    EXPECT_EQ(word(8), 0u);
    EXPECT_EQ(dword(10), 14u + 40u + 16u * 4u);
    EXPECT_EQ(word(14 + 14), 4u);   // bits per pixel

    // Loaded as a DIB section because GetDIBColorTable works only on one that is selected into the
    // device context.
    HBITMAP loaded = static_cast<HBITMAP>(
        LoadImageW(nullptr, saved.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    ASSERT_NE(loaded, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, loaded);
    RGBQUAD table[16] = {};
    ASSERT_EQ(GetDIBColorTable(dc, 0, 16, table), 16u);
    auto entry = [&](int i) { return RGB(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue); };
    EXPECT_EQ(entry(0), RGB(0, 0, 0));
    EXPECT_EQ(entry(7), RGB(192, 192, 192));
    EXPECT_EQ(entry(8), RGB(128, 128, 128));
    EXPECT_EQ(entry(15), RGB(255, 255, 255));
    // The replaced image came back: white top row over dark grey.
    EXPECT_EQ(GetPixel(dc, 16 + 3, 0), RGB(255, 255, 255));
    // Image 1 begins at x = 16, so x = 19 is its column 3.
    EXPECT_EQ(GetPixel(dc, 16 + 3, 5), RGB(128, 128, 128));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));   // the marker of image 0
    // A bitmap can't be deleted while selected into a device context, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(loaded);
    RemoveFile(path);
    RemoveFile(saved);
}

// Closes every message box this thread shows and keeps the texts it held.
class MessageBoxCatcher {
public:
    MessageBoxCatcher()
    {
        // The hook procedure receives no user pointer, so its results are static and shared by
        // every catcher. Each new catcher wipes them, so only one should be alive at a time.
        s_texts.clear();
        s_boxes.clear();
        // No module handle is needed, since the procedure is in this process and watches only the
        // current thread. Boxes shown by other threads are not caught.
        m_hook = SetWindowsHookExW(WH_CBT, Watch, nullptr, GetCurrentThreadId());
    }
    ~MessageBoxCatcher() { UnhookWindowsHookEx(m_hook); }
    MessageBoxCatcher(const MessageBoxCatcher&) = delete;
    MessageBoxCatcher& operator=(const MessageBoxCatcher&) = delete;
    static const std::vector<std::wstring>& Texts() { return s_texts; }

private:
    static LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HCBT_ACTIVATE) {
            HWND box = reinterpret_cast<HWND>(wParam);
            wchar_t className[16] = {};
            GetClassNameW(box, className, 16);
            // A box activated again is answered once.
            if (std::wstring(className) == L"#32770" && s_boxes.insert(box).second) {
                std::wstring all;
                EnumChildWindows(
                    box,
                    [](HWND child, LPARAM collected) {
                        wchar_t text[256] = {};
                        // The texts of the box's controls are joined with "|", each cut at 255
                        // characters, so tests search for the message inside the whole string.
                        GetWindowTextW(child, text, 256);
                        *reinterpret_cast<std::wstring*>(collected) += std::wstring(text) + L"|";
                        return TRUE;
                    },
                    reinterpret_cast<LPARAM>(&all));
                s_texts.push_back(all);
                // Posted, not sent, because the hook runs while the box is still being activated.
                // The command waits in the queue until the box's own message loop takes it as a
                // press of OK.
                PostMessageW(box, WM_COMMAND, IDOK, 0);
            }
        }
        // Passing the call on lets activation proceed; a nonzero result from a CBT hook would
        // prevent it.
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline std::vector<std::wstring> s_texts;
    static inline std::set<HWND> s_boxes;
    HHOOK m_hook;
};

// Holds the clipboard open from another thread until destroyed.
class ClipboardHolder {
public:
    ClipboardHolder()
    {
        m_opened = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        m_release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        m_thread = CreateThread(nullptr, 0, Hold, this, 0, nullptr);
        // Returns once the thread has made its attempt, so IsHolding is settled by the time the
        // constructor ends. It tells whether the attempt succeeded.
        WaitForSingleObject(m_opened, 30000);
    }
    ~ClipboardHolder()
    {
        // The thread uses both events, so it must be told to finish and be waited for before any
        // handle is closed.
        SetEvent(m_release);
        WaitForSingleObject(m_thread, 30000);
        CloseHandle(m_thread);
        CloseHandle(m_opened);
        CloseHandle(m_release);
    }
    // The thread keeps a pointer to this object, so a copy would share its handles and close them
    // twice.
    ClipboardHolder(const ClipboardHolder&) = delete;
    ClipboardHolder& operator=(const ClipboardHolder&) = delete;
    bool IsHolding() const { return m_holding; }

private:
    static DWORD WINAPI Hold(void* self)
    {
        auto* holder = static_cast<ClipboardHolder*>(self);
        // A message-only window made on this thread owns the open clipboard, which keeps other
        // windows from opening it. Only the creating thread may destroy it, so that happens here
        // too.
        HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
        // The result is stored before the event is signalled, so the waiting constructor sees the
        // final value without a lock.
        holder->m_holding = OpenClipboard(owner) != FALSE;
        SetEvent(holder->m_opened);
        WaitForSingleObject(holder->m_release, 30000);
        if (holder->m_holding)
            CloseClipboard();
        DestroyWindow(owner);
        return 0;
    }
    HANDLE m_opened, m_release, m_thread;
    bool m_holding = false;
};

TEST_F(ToolBarImagesTest, CopiesAnImageToTheClipboardAsABitmap)
{
    CZYSPToolBarImages strip;
    strip.SetImageSize(CSize(16, 16));
    ASSERT_TRUE(strip.Load(IDB_TEST_STRIP24));
    // Installed before the copy, so an unexpected error box would be closed and recorded instead
    // of blocking the test run.
    MessageBoxCatcher boxes;
    ASSERT_TRUE(strip.CopyImageToClipboard(6));
    EXPECT_TRUE(MessageBoxCatcher::Texts().empty());
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The clipboard owns this bitmap, so it is deselected before the clipboard closes but not
    // deleted.
    HBITMAP copied = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    ASSERT_NE(copied, nullptr);
    BITMAP info = {};
    GetObjectW(copied, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 16);
    EXPECT_EQ(info.bmHeight, 16);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, copied);
    EXPECT_EQ(GetPixel(dc, 6, 0), kRed);   // the marker of image 6
    // Column 13 is in the fourth band, so the clipboard receives the greys already mapped to
    // system colours.
    EXPECT_EQ(GetPixel(dc, 13, 8), GetSysColor(COLOR_BTNHIGHLIGHT));
    SelectObject(dc, old);
    DeleteDC(dc);
    CloseClipboard();
}

TEST_F(ToolBarImagesTest, ClipboardThatCannotBeOpenedIsReportedWithItsMessage)
{
    CZYSPToolBarImages strip;
    strip.SetImageSize(CSize(16, 16));
    ASSERT_TRUE(strip.Load(IDB_TEST_STRIP24));
    CString expected;
    expected.LoadString(16010);
    // An empty string is found in any text, so without this check a missing string resource would
    // let the search below pass.
    ASSERT_FALSE(expected.IsEmpty());
    {
        ClipboardHolder holder;
        ASSERT_TRUE(holder.IsHolding());
        MessageBoxCatcher boxes;
        EXPECT_FALSE(strip.CopyImageToClipboard(2));
        ASSERT_EQ(MessageBoxCatcher::Texts().size(), 1u);
        EXPECT_NE(MessageBoxCatcher::Texts()[0].find(expected.GetString()), std::wstring::npos);
    }
    // An index outside the strip is refused the same way.
    MessageBoxCatcher boxes;
    // The holder is gone by now, and index 10 is one past the last image, so the index alone
    // causes this refusal. The new catcher cleared the earlier text, hence a count of one.
    EXPECT_FALSE(strip.CopyImageToClipboard(10));
    EXPECT_EQ(MessageBoxCatcher::Texts().size(), 1u);
}

} // namespace
