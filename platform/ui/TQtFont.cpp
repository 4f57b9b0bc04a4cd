#include "TQtFont.h"

#include "TQtText.h"

namespace {
bool IsWindowsSansFace(const std::string &name) {
    return name == "MS Sans Serif" || name == "Microsoft Sans Serif" || name == "MS Shell Dlg" ||
           name == "MS Shell Dlg 2" || name == "Arial" || name == "Tahoma";
}
}  // namespace

QStringList TQtFont::Families(const AnsiString &name, int charset) {
    QStringList latin;
    if (IsWindowsSansFace(name.str())) {
        latin << LatinFace << LatinFallback;
    } else {
        latin << TQtText::ToQString(name) << LatinFace << LatinFallback;
    }
    // A Big5 font asks for Chinese glyphs first, also for the ASCII part, as
    // the Windows face of that charset would draw them.
    if (charset == CHINESEBIG5_CHARSET) return QStringList{ChineseFace} + latin;
    return latin << ChineseFace;
}

QFont TQtFont::ToQFont(const TFont &font) {
    QFont q;
    q.setFamilies(Families(font.Name, font.Charset));
    // A negative height is the em height in pixels; a positive one the cell
    // height, which for these faces is about the em height plus 15 %.
    int pixels = font.Height < 0 ? -font.Height : font.Height * 100 / 115;
    if (pixels <= 0) pixels = 11;
    q.setPixelSize(pixels);
    q.setBold(font.Bold);
    q.setItalic(font.Italic);
    return q;
}
