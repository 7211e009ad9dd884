// Files a run makes on its way to the output: removed when the run ends,
// all of them after a failure, the intermediate ones after success.
#pragma once

#include "platform/FileSystem.h"

#include <string>
#include <vector>

namespace orvik::pack {

class TPartialFiles {
public:
    TPartialFiles() = default;
    TPartialFiles(const TPartialFiles&) = delete;
    TPartialFiles& operator=(const TPartialFiles&) = delete;
    ~TPartialFiles() {
        for (const std::u16string& file : files_)
            DeleteFileAt(file);
    }
    std::u16string Add(std::u16string file) { return files_.emplace_back(std::move(file)); }

private:
    std::vector<std::u16string> files_;
};

}  // namespace orvik::pack
