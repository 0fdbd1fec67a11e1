#pragma once
// The clipboard and drag payload of picture files: their full paths.

#include "base/io/SerialData.h"

#include <cstdint>
#include <string>
#include <vector>

class CKavFileNamesData : public CQVSerialData {
public:
    using PathList = std::vector<std::wstring>;

    static constexpr uint8_t kPathsBlock = 3;

    // Copies the list (null for none).
    explicit CKavFileNamesData(const PathList* paths = nullptr);

    // Loading replaces the list only once the whole blob has been read.
    bool Serialize(CQVBlockArchive& archive) override;

    const PathList& GetPaths() const { return paths_; }

private:
    PathList paths_;
};
