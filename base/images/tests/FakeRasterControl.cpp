/*
 * Reaches the fake library's exports through GetProcAddress and forwards the test's calls to them.
 * GetModuleHandleW finds only a library that is already loaded and adds no reference, so an object
 * must be made after the image manager has loaded its copy and not be called once that copy is
 * unloaded. An export that was not found stays null, and its method then does nothing or returns
 * -1 or an empty list.
 */
#include "FakeRasterControl.h"

#include <cstring>

namespace {

template <typename Entry>
void Resolve(HMODULE module, const char* name, Entry& entry)
{
    entry = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

} // namespace

FakeRasterControl::FakeRasterControl() : module_(GetModuleHandleW(kFakeRasterFileName))
{
    if (!module_)
        return;
    Resolve(module_, "FakeRaster_Reset", reset_);
    Resolve(module_, "FakeRaster_CallCount", callCount_);
    Resolve(module_, "FakeRaster_LogSize", logSize_);
    Resolve(module_, "FakeRaster_LogLine", logLine_);
    Resolve(module_, "FakeRaster_FailEntry", failEntry_);
}

void FakeRasterControl::Reset()
{
    if (reset_)
        reset_();
}

int FakeRasterControl::CallCount(const char* entry)
{
    return callCount_ ? callCount_(entry) : -1;
}

std::vector<std::string> FakeRasterControl::Log()
{
    std::vector<std::string> lines;
    if (!logSize_ || !logLine_)
        return lines;
    int count = logSize_();
    for (int i = 0; i < count; ++i) {
        char line[1024];
        if (logLine_(i, line, sizeof line) >= 0)
            lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> FakeRasterControl::LogOf(std::initializer_list<const char*> entries)
{
    std::vector<std::string> picked;
    for (const std::string& line : Log()) {
        // "SaveRasterImage 3 100 jpg" gives "SaveRasterImage"; a line without a space is compared
        // whole, since find then returns npos.
        std::string entry = line.substr(0, line.find(' '));
        for (const char* wanted : entries)
            if (entry == wanted)
                picked.push_back(line);
    }
    return picked;
}

void FakeRasterControl::FailEntry(const char* entry)
{
    if (failEntry_)
        failEntry_(entry);
}
