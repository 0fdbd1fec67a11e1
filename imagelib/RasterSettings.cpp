#include "RasterSettings.h"

#include <windows.h>

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <sstream>

const char* const kRasterConfigNames[10] = {
    "codecs.rcf", "colors.rcf", "configure.rcf", "filters.rcf", "english.rcf",
    "locale.rcf", "log.rcf", "signatures.rcf", "fonts.rcf", "fonts-extra.rcf",
};

namespace {

std::mutex g_settingsLock;
RasterSettings g_settings;

std::string Trim(const std::string& text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool ParseInteger(const std::string& text, int64_t low, int64_t high, int64_t& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

bool ParseSwitch(const std::string& text, bool& value)
{
    std::string word = Lower(text);
    if (word == "on" || word == "yes" || word == "1" || word == "true") {
        value = true;
        return true;
    }
    if (word == "off" || word == "no" || word == "0" || word == "false") {
        value = false;
        return true;
    }
    return false;
}

std::wstring WideFromUtf8(const std::string& text)
{
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0)
        return std::wstring();
    std::wstring wide(n, L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

void ApplySetting(const std::string& key, const std::string& value, RasterSettings& settings)
{
    int64_t number = 0;
    if (key == "max-pixels") {
        if (ParseInteger(value, 1, kMaxPixelsCeiling, number))
            settings.maxPixels = number;
    } else if (key == "max-side") {
        if (ParseInteger(value, 1, kMaxSideCeiling, number))
            settings.maxSide = static_cast<int32_t>(number);
    } else if (key == "scaled-decoding") {
        ParseSwitch(value, settings.scaledDecoding);
    } else if (key == "jpeg-quality") {
        if (ParseInteger(value, 1, 100, number))
            settings.jpegQuality = static_cast<int32_t>(number);
    } else if (key == "background") {
        std::istringstream parts(value);
        int red = -1, green = -1, blue = -1;
        std::string rest;
        if ((parts >> red >> green >> blue) && !(parts >> rest) && red >= 0 && red <= 255 && green >= 0 &&
            green <= 255 && blue >= 0 && blue <= 255) {
            settings.backgroundRed = static_cast<uint8_t>(red);
            settings.backgroundGreen = static_cast<uint8_t>(green);
            settings.backgroundBlue = static_cast<uint8_t>(blue);
        }
    } else if (key.rfind("name.", 0) == 0 && key.size() > 5 && !value.empty()) {
        std::wstring name = WideFromUtf8(value);
        if (!name.empty())
            settings.formatNames[key.substr(5)] = name;
    }
}

bool ReadTextFile(const std::wstring& path, std::string& text)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart <= 1 << 20;
    if (ok) {
        text.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        ok = text.empty() || (ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &read, nullptr) &&
                              read == text.size());
    }
    CloseHandle(file);
    return ok;
}

} // namespace

RasterSettings CurrentRasterSettings()
{
    std::lock_guard<std::mutex> hold(g_settingsLock);
    return g_settings;
}

void ReplaceRasterSettings(const RasterSettings& settings)
{
    std::lock_guard<std::mutex> hold(g_settingsLock);
    g_settings = settings;
}

void ApplyRasterConfigText(const std::string& text, RasterSettings& settings)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        ApplySetting(Lower(Trim(line.substr(0, equals))), Trim(line.substr(equals + 1)), settings);
    }
}

bool LoadRasterConfiguration(const std::wstring& configurePath)
{
    RasterSettings settings;
    std::string text;
    if (!ReadTextFile(configurePath, text)) {
        ReplaceRasterSettings(settings);
        return false;
    }
    std::wstring folder;
    size_t slash = configurePath.find_last_of(L"\\/");
    if (slash != std::wstring::npos)
        folder = configurePath.substr(0, slash + 1);
    for (const char* name : kRasterConfigNames) {
        std::string other;
        if (std::string(name) == "configure.rcf")
            other = text;
        else if (!ReadTextFile(folder + std::wstring(name, name + std::char_traits<char>::length(name)), other))
            continue;
        ApplyRasterConfigText(other, settings);
    }
    ReplaceRasterSettings(settings);
    return true;
}
