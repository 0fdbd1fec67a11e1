#include "document/xml/Base64.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

int CBase64::Encode(const unsigned char* bytes, int count, char* output)
{
    if (!output)
        return 0;
    int n = 0;
    for (int i = 0; bytes && i < count; i += 3) {
        unsigned v = bytes[i] << 16;
        if (i + 1 < count)
            v |= bytes[i + 1] << 8;
        if (i + 2 < count)
            v |= bytes[i + 2];
        output[n++] = kAlphabet[(v >> 18) & 63];
        output[n++] = kAlphabet[(v >> 12) & 63];
        output[n++] = i + 1 < count ? kAlphabet[(v >> 6) & 63] : '=';
        output[n++] = i + 2 < count ? kAlphabet[v & 63] : '=';
    }
    output[n] = '\0';
    return n;
}

int CBase64::Decode(const char* text, unsigned char* output, int length)
{
    if (!text || !output)
        return 0;
    int n = 0;
    unsigned group = 0;
    int have = 0;
    for (int i = 0; i < length && text[i] != '\0' && text[i] != '='; ++i) {
        int sextet = SextetOf(text[i]);
        if (sextet < 0)
            continue;
        group = (group << 6) | sextet;
        if (++have == 4) {
            output[n++] = static_cast<unsigned char>(group >> 16);
            output[n++] = static_cast<unsigned char>(group >> 8);
            output[n++] = static_cast<unsigned char>(group);
            group = 0;
            have = 0;
        }
    }
    if (have == 3) {
        output[n++] = static_cast<unsigned char>(group >> 10);
        output[n++] = static_cast<unsigned char>(group >> 2);
    } else if (have == 2) {
        output[n++] = static_cast<unsigned char>(group >> 4);
    }
    return n;
}
