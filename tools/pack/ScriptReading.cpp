#include "pack/ScriptReading.h"

#include "installer/Global.h"
#include "installer/SetupScript.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

namespace orvik::pack {

namespace {

// The installer reports an unknown shorthand in a message box; while a line
// is read here, boxes are counted instead of shown.
class TBoxCounter {
public:
    TBoxCounter()
        : previous_(SetMessageBoxHandler([this](const std::u16string&, const std::u16string&, uint32_t) {
              ++count_;
              return kIdOk;
          })) {}
    ~TBoxCounter() { SetMessageBoxHandler(previous_); }
    TBoxCounter(const TBoxCounter&) = delete;
    TBoxCounter& operator=(const TBoxCounter&) = delete;
    int Count() const { return count_; }

private:
    int count_ = 0;
    TMessageBoxHandler previous_;
};

struct TLineOutcome {
    bool isFileLine = false;
    bool unknownShorthand = false;
    TScriptFileLine fileLine;
};

// Reads one line as the only line of a file section. File lines are read
// independently of each other, so this is what the line does in the whole
// script too.
TLineOutcome ReadFileSectionLine(const std::u16string& line, int lineNumber) {
    using namespace installer;
    TempFolder.clear();  // keys then come back bare
    TStringList script, sources, nimbra, kalvex;
    script.Add(u"[FILES]");
    script.Add(line);
    TIdeChoice ide;
    TBoxCounter boxes;
    ReadSetupScript(script, ide, TScriptFiles{sources, nimbra, kalvex});

    TLineOutcome outcome;
    outcome.unknownShorthand = boxes.Count() > 0;
    if (sources.Count() == 1) {
        outcome.isFileLine = true;
        outcome.fileLine = {lineNumber, sources[0], false, {}};
    } else if (!DescriptorSource.empty()) {
        outcome.isFileLine = true;
        outcome.fileLine = {lineNumber, DescriptorSource, true, PackageId};
    }
    return outcome;
}

bool LooksLikeFileLine(const std::u16string& trimmed) {
    return trimmed.find(u'=') != std::u16string::npos && !trimmed.starts_with(u';');
}

}  // namespace

TScriptReading ReadScriptAsInstaller(const TStringList& script) {
    TScriptReading reading;
    bool inFileSection = false;
    for (int i = 0; i < script.Count(); ++i) {
        const std::u16string line = Trim(script[i]);
        inFileSection = inFileSection || line.starts_with(u"[FILES]");
        if (!inFileSection)
            continue;
        TLineOutcome outcome = ReadFileSectionLine(line, i + 1);
        if (outcome.unknownShorthand)
            reading.unknownShorthandLines.push_back(i + 1);
        if (outcome.isFileLine)
            reading.fileLines.push_back(std::move(outcome.fileLine));
        else if (LooksLikeFileLine(line))
            reading.skippedLines.push_back(i + 1);
    }
    return reading;
}

}  // namespace orvik::pack
