// Writes a saved report of camera photos for picture_report_bench.sh and
// preview_bench.sh: COUNT camera-sized JPEGs into FOLDER (those it lacks, see
// CameraPictures.h) and REPORT, a report of one section "Photos" holding them
// all, saved as the program saves (pictures embedded). With LAYOUT (a page
// layout's file name, such as fourpictures.kvl) the section is laid out with
// it and each picture has a description under it. Prints the pictures' bytes
// in all.
//
//     scripts/wine-run.sh build build/app/bench/picture_report_maker.exe FOLDER COUNT REPORT [LAYOUT]

#include "app/bench/CameraPictures.h"

#include "base/images/ImageManager.h"
#include "document/commands/BaseDocument.h"
#include "document/files/XmlSerializer.h"
#include "document/model/Picture.h"
#include "document/model/Section.h"

#include <windows.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: picture_report_maker FOLDER COUNT REPORT [LAYOUT]\n");
        return 2;
    }
    const std::wstring folder = argv[1];
    const int count = std::max(1, _wtoi(argv[2]));
    const std::wstring report = argv[3];
    ::CreateDirectoryW(folder.c_str(), nullptr);
    // The manager's own files (its cache, the library's settings) go with it.
    const std::wstring work = folder + L"\\maker";
    ::CreateDirectoryW(work.c_str(), nullptr);
    ImageManagerSetup setup;
    setup.cacheParentFolder = work;
    setup.dataFolder = work;
    CImageManager images(setup);
    images.InitializeLibrary();
    if (!WriteMissingCameraPictures(images.GetLibrary(), folder, count)) {
        std::fprintf(stderr, "could not write the pictures\n");
        return 1;
    }
    CKavBaseDocument document;
    CQVRefPtr<CKavSection> section(new CKavSection(document.GetRoot(), L"Photos"));
    document.GetRoot()->InsertChild(section, nullptr);
    const bool laidOut = argc == 5;
    if (laidOut) {
        section->SetTemplateName(argv[4]);
        section->SetUseOwnTemplate(true);
    }
    unsigned long long bytes = 0;
    for (int i = 0; i < count; ++i) {
        const std::wstring path = CameraPicturePath(folder, i);
        WIN32_FILE_ATTRIBUTE_DATA attributes{};
        ::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes);
        bytes += (static_cast<unsigned long long>(attributes.nFileSizeHigh) << 32) | attributes.nFileSizeLow;
        CQVRefPtr<CKavPicture> picture(new CKavPicture(section));
        picture->SetImageId(int32_t(images.AddImageFile(path)));
        if (laidOut) {
            picture->SetDescription(L"Photo " + std::to_wstring(i + 1) + L", taken on the way");
            picture->SetUseDescription(1);
        }
        section->AppendPictures({picture});
    }
    CKavXmlSerializer serializer;
    serializer.SetImageManager(&images);
    if (!serializer.SaveDocument(&document, report.c_str(), nullptr)) {
        std::fprintf(stderr, "the report was not saved\n");
        return 1;
    }
    std::printf("%d pictures, %llu bytes\n", count, bytes);
    return 0;
}
