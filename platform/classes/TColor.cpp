/*
 * Maps the colour names a form resource uses to their stored values through a fixed table searched
 * in order, and turns the three system colours into plain RGB.
 */
#include "TColor.h"

#include <cstring>

namespace {
struct Named {
    const char *name;
    TColor color;
};
constexpr Named kNames[] = {
    {"clBlack", clBlack},     {"clMaroon", clMaroon},
    {"clGreen", clGreen},     {"clNavy", clNavy},
    {"clGray", clGray},       {"clSilver", clSilver},
    {"clRed", clRed},         {"clLime", clLime},
    {"clYellow", clYellow},   {"clBlue", clBlue},
    {"clFuchsia", clFuchsia}, {"clAqua", clAqua},
    {"clWhite", clWhite},     {"clWindowText", clWindowText},
    {"clBtnFace", clBtnFace}, {"clWindow", clWindow},
};
}  // namespace

bool ColorFromIdent(const char *ident, TColor &color) {
    for (const auto &n : kNames)
        if (std::strcmp(n.name, ident) == 0) {
            color = n.color;
            return true;
        }
    return false;
}

TColor ColorToRGB(TColor color) {
    switch (color) {
        case clWindowText: return clBlack;
        case clBtnFace: return clSilver;
        case clWindow: return clWhite;
        // Any other value keeps only its low three bytes, so the top byte is dropped; for example,
        // 0x12C0C0C0 gives 0xC0C0C0.
        default: return color & 0xFFFFFF;
    }
}
