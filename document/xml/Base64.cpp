/*
 * Converts bytes to Base64 text and back, and checks whether a text holds only characters an XML
 * parser accepts as they stand. Encoding picks characters by six-bit pieces; decoding and the
 * check look them up in the inverse table, filled once at start-up. Each operation takes whole
 * blocks in a fast loop and handles what does not fit one more slowly. The caller supplies the
 * buffers, and nothing is kept between calls.
 */
#include "document/xml/Base64.h"

#include <emmintrin.h>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each byte's sextet; 64 for a byte outside the alphabet.
struct SextetTable {
    unsigned char of[256];
    SextetTable()
    {
        // 64 is the one bit no sextet (0 to 63) has set, so Decode can OR several entries and test
        // them all at once.
        for (unsigned char& value : of)
            value = 64;
        for (int i = 0; i < 64; ++i)
            of[static_cast<unsigned char>(kAlphabet[i])] = static_cast<unsigned char>(i);
    }
};
const SextetTable kSextets;

bool IsPlainCharacter(unsigned char c)
{
    return kSextets.of[c] != 64 || c == '=' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Bytes of [low, high], each lane all ones or zero.
__m128i InRange(__m128i bytes, char low, char high)
{
    // The subtraction wraps, so a byte below low becomes a large unsigned value, and the
    // saturating subtraction then leaves zero only inside the range. For '0' to '9', '5' gives 5
    // and then 0, a match; '/' gives 255 and then 246, no match.
    const __m128i above = _mm_sub_epi8(bytes, _mm_set1_epi8(low));
    return _mm_cmpeq_epi8(_mm_subs_epu8(above, _mm_set1_epi8(static_cast<char>(high - low))), _mm_setzero_si128());
}

__m128i Equal(__m128i bytes, char c)
{
    return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c));
}

} // namespace

int CBase64::Encode(const unsigned char* bytes, int count, char* output)
{
    if (!output)
        return 0;
    int n = 0;
    int i = 0;
    // Whole groups of three without a test per byte, then the tail.
    for (; bytes && i + 3 <= count; i += 3) {
        const unsigned v = (unsigned(bytes[i]) << 16) | (unsigned(bytes[i + 1]) << 8) | bytes[i + 2];
        output[n] = kAlphabet[(v >> 18) & 63];
        output[n + 1] = kAlphabet[(v >> 12) & 63];
        output[n + 2] = kAlphabet[(v >> 6) & 63];
        output[n + 3] = kAlphabet[v & 63];
        n += 4;
    }
    if (bytes && i < count) {
        // One or two bytes are left, placed at the top of the 24 bits with zeros below. A lone 'M'
        // (0x4D) gives sextets 19 and 16, hence "TQ==".
        unsigned v = bytes[i] << 16;
        if (i + 1 < count)
            v |= bytes[i + 1] << 8;
        output[n++] = kAlphabet[(v >> 18) & 63];
        output[n++] = kAlphabet[(v >> 12) & 63];
        output[n++] = i + 1 < count ? kAlphabet[(v >> 6) & 63] : '=';
        output[n++] = '=';
    }
    // With null bytes or a count of zero, only this terminator is written; the result does not
    // count it.
    output[n] = '\0';
    return n;
}

int CBase64::Decode(const char* text, unsigned char* output, int length)
{
    if (!text || !output)
        return 0;
    const auto* in = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* of = kSextets.of;
    int n = 0;
    unsigned group = 0;
    int have = 0;
    int i = 0;
    for (;;) {
        // Four characters of the alphabet in a row, the usual case, at once;
        // a zero or "=" is outside the alphabet, so it ends the fast path.
        while (have == 0 && i + 4 <= length) {
            // Whole groups may be taken only while no sextet is pending. After a line break the
            // slow path below completes one group, and this loop resumes from wherever that ended.
            const unsigned a = of[in[i]], b = of[in[i + 1]], c = of[in[i + 2]], d = of[in[i + 3]];
            if ((a | b | c | d) & 64)
                break;
            const unsigned v = (a << 18) | (b << 12) | (c << 6) | d;
            output[n] = static_cast<unsigned char>(v >> 16);
            output[n + 1] = static_cast<unsigned char>(v >> 8);
            output[n + 2] = static_cast<unsigned char>(v);
            n += 3;
            i += 4;
        }
        // The length is tested first, so in[i] is not read past the end.
        if (i >= length || in[i] == '\0' || in[i] == '=')
            break;
        const unsigned sextet = of[in[i++]];
        if (sextet == 64)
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
    // Three pending sextets hold 18 bits, of which the top 16 are data; two hold 12, of which the
    // top 8 are. "TQ==" leaves 19 * 64 + 16 = 1232, and 1232 >> 4 is 77, 'M'. A single sextet is
    // less than a byte and is dropped.
    if (have == 3) {
        output[n++] = static_cast<unsigned char>(group >> 10);
        output[n++] = static_cast<unsigned char>(group >> 2);
    } else if (have == 2) {
        output[n++] = static_cast<unsigned char>(group >> 4);
    }
    return n;
}

bool CBase64::IsPlainText(const char* text, size_t length, int64_t& lineFeeds)
{
    lineFeeds = 0;
    if (!text)
        return length == 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + length;
    // Sixteen bytes at a time: the text of a camera photo is megabytes long.
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Either case of a letter is a lower-case letter with bit 5 set.
        __m128i plain = InRange(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), 'a', 'z');
        plain = _mm_or_si128(plain, InRange(bytes, '0', '9'));
        plain = _mm_or_si128(plain, _mm_or_si128(Equal(bytes, '+'), Equal(bytes, '/')));
        plain = _mm_or_si128(plain, _mm_or_si128(Equal(bytes, '='), Equal(bytes, ' ')));
        plain = _mm_or_si128(plain, _mm_or_si128(Equal(bytes, '\t'), Equal(bytes, '\r')));
        // Line feeds are kept apart from the other permitted characters so that the same
        // comparison also counts them.
        const __m128i feeds = Equal(bytes, '\n');
        // One mask bit per byte: anything but sixteen ones means a foreign character. On this
        // early return lineFeeds holds only the count of the blocks before.
        if (_mm_movemask_epi8(_mm_or_si128(plain, feeds)) != 0xFFFF)
            return false;
        lineFeeds += __builtin_popcount(static_cast<unsigned>(_mm_movemask_epi8(feeds)));
    }
    for (; p < end; ++p) {
        if (!IsPlainCharacter(*p))
            return false;
        lineFeeds += *p == '\n';
    }
    return true;
}
