/*
 * Tests the small text helpers of the HTML export directly, without building a report. Escaping,
 * colours, alignment names and unit rounding come first, and then the FONT and P tags that are put
 * together from them. The tags are compared as whole strings, so blanks and the order of
 * properties count as well.
 */
#include "report/html/HtmlText.h"
#include "report/html/KavHTMLExp.h"

#include "base/richtext/IndexDecoder.h"
#include "base/richtext/TextFormats.h"
#include "document/model/TextStyle.h"

#include <gtest/gtest.h>

// Text and attribute escaping differ only in white space: a tab becomes four non-breaking spaces
// and a line feed a BR in text, while an attribute keeps both as they are. Existing entities are
// not recognised, so "&amp;" is escaped once more.
TEST(HtmlText, EscapeTurnsMarkupIntoText)
{
    const struct {
        const wchar_t* text;
        const wchar_t* html;
        const wchar_t* attribute;
    } cases[] = {
        {L"plain", L"plain", L"plain"},
        {L"a<b>&c", L"a&lt;b&gt;&amp;c", L"a&lt;b&gt;&amp;c"},
        {L"<script>alert(\"x\")</script>", L"&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;",
         L"&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;"},
        {L"tab\there", L"tab&nbsp;&nbsp;&nbsp;&nbsp;here", L"tab\there"},
        {L"one\ntwo", L"one<BR>two", L"one\ntwo"},
        {L"&amp;", L"&amp;amp;", L"&amp;amp;"},
        {L"", L"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.html, EscapeHtmlText(c.text)) << c.text;
        EXPECT_EQ(c.attribute, EscapeHtmlAttribute(c.text)) << c.text;
    }
}

TEST(HtmlText, ColoursAlignmentsAndMillimetres)
{
    EXPECT_EQ(L"#FF8000", HtmlColorText(255, 128, 0));
    EXPECT_EQ(L"#0A0B0C", HtmlColorText(10, 11, 12));
    const wchar_t* names[] = {L"left", L"center", L"right", L"", L""};
    // The last round passes -1, so together with 3 it checks that values outside 0 to 2 give an
    // empty name.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(names[i], HtmlAlignName(i == 4 ? -1 : i));
    // Halves round away from zero: 25 tenths give 3 and -25 give -3, while 24 and -24 go to 2 and
    // -2.
    const struct {
        double tenths;
        int millimetres;
    } rounding[] = {{-25, -3}, {24, 2}, {25, 3}, {0, 0}, {-24, -2}, {149, 15}};
    for (const auto& r : rounding)
        EXPECT_EQ(r.millimetres, TenthsToMillimetres(r.tenths)) << r.tenths;
}

// The alpha value 7 is ignored, and CMYK is converted, so full magenta and yellow give red. A raw
// value without a kind gives black even when its bytes are all FF.
TEST(HtmlText, RunColoursByKind)
{
    const struct {
        QVColor color;
        const wchar_t* text;
    } cases[] = {
        {QVColor::FromRgb(255, 128, 0), L"#FF8000"},
        {QVColor::FromArgb(7, 1, 2, 3), L"#010203"},
        {QVColor::FromCmyk(0, 255, 255, 0), L"#FF0000"},
        {QVColor::FromValue(0x00FFFFFF), L"#000000"},
    };
    for (const auto& c : cases) {
        uint8_t r, g, b;
        RunColorBytes(c.color, r, g, b);
        EXPECT_EQ(c.text, HtmlColorText(r, g, b));
    }
}

TEST(HtmlText, FontTagsOfStylesAndRuns)
{
    CQVIndexDecoder fonts;
    const int georgia = fonts.AddName(L"Georgia", false);
    KavTextStyle style;
    // With bits 1, 4 and 8 set the tag is bold and underlined; with bit 2 alone it is italic.
    style.style = 1 | 4 | 8;
    style.size = 14;
    style.font = georgia;
    style.color = RGB(255, 0, 16);
    EXPECT_EQ(L"<FONT style = \"font-size:14pt;  font-family:Georgia; color:#FF0010; font-weight:bold; "
              L"font-style:normal; text-decoration:underline\">",
              StyleFontTag(style, &fonts));
    // Index 99 is not in the table, so the face falls back to Arial. A run without any table does
    // the same further down.
    style.font = 99;
    style.style = 2;
    EXPECT_EQ(L"<FONT style = \"font-size:14pt;  font-family:Arial; color:#FF0010; font-weight:normal; "
              L"font-style:italic; text-decoration:none\">",
              StyleFontTag(style, &fonts));

    TextCharFormat run;
    run.size = 9;
    run.font = georgia;
    run.style = 2;
    run.color = QVColor::FromValue(0);
    EXPECT_EQ(L"<FONT style = \"font-size:9pt; font-family:Georgia; color:#000000; font-weight:normal; "
              L"font-style:italic; text-decoration:none\">",
              CKavHTMLExp::CharFormatFontTag(run, &fonts));
    EXPECT_EQ(L"<FONT style = \"font-size:9pt; font-family:Arial; color:#000000; font-weight:normal; "
              L"font-style:italic; text-decoration:none\">",
              CKavHTMLExp::CharFormatFontTag(run, nullptr));

    // A face name is document text: it cannot end the style attribute.
    const int odd = fonts.AddName(L"Odd\"Face", false);
    run.font = odd;
    EXPECT_NE(std::wstring::npos, CKavHTMLExp::CharFormatFontTag(run, &fonts).find(L"font-family:Odd&quot;Face;"));

    TextParaFormat paragraph;
    paragraph.alignment = 2;
    paragraph.firstLineIndent = -25;
    paragraph.leftIndent = 24;
    paragraph.rightIndent = 100;
    EXPECT_EQ(L"<P style = \"text-align:right; text-indent:-3mm; margin-left:2mm; margin-right:10mm\">",
              CKavHTMLExp::ParagraphTag(paragraph));
}
