#pragma once
// The master's text style sheet: for each text type a paragraph and a
// character style of five levels.

#include <array>
#include <cstdint>

struct PptParagraphLevel {
    bool bulleted = false;
    uint16_t bulletChar = 0;
    uint16_t bulletFont = 0;
    uint16_t bulletSize = 100;
    uint32_t bulletColor = 0xFE000000;
    uint16_t alignment = 0;
    uint16_t lineSpacing = 100;
    uint16_t spaceBefore = 0;
    uint16_t spaceAfter = 0;
    uint16_t leftMargin = 0;
    uint16_t indent = 0;
    uint16_t defaultTab = 125;
};

struct PptCharacterLevel {
    uint16_t style = 0;
    uint16_t font = 0;
    uint16_t otherFonts[3] = {0xFFFF, 0xFFFF, 0xFFFF};
    uint16_t size = 0;
    uint16_t position = 0;
    uint32_t color = 0xFE000000;  // black, given as red, green, blue
};

class PptTextStyles {
public:
    static constexpr int kTypeCount = 9;
    static constexpr int kLevelCount = 5;

    PptTextStyles();

    // Type 3 has no table.
    static bool HasType(int type) { return type >= 0 && type < kTypeCount && type != 3; }
    const PptParagraphLevel& Paragraph(int type, int level) const { return paragraphs_[type][level]; }
    const PptCharacterLevel& Character(int type, int level) const { return characters_[type][level]; }

private:
    std::array<std::array<PptParagraphLevel, kLevelCount>, kTypeCount> paragraphs_;
    std::array<std::array<PptCharacterLevel, kLevelCount>, kTypeCount> characters_;
};
