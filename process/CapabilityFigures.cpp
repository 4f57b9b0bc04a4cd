/*
 * Lists the capability indices shown for a characteristic, with their JSON names, translatable
 * labels and pointers into this object's own indices.
 */
#include "CapabilityFigures.h"

std::vector<CapabilityFigures::Listed> CapabilityFigures::Indices(Characteristic c) const {
    // The returned pointers are valid only while this object lives.
    if (c == Characteristic::Roundness)
        return {{"ppk", QT_TRANSLATE_NOOP("ProcessReport", "Ppk (Weibull quantiles)"), &ppk},
                {"ppu_normal", QT_TRANSLATE_NOOP("ProcessReport", "Ppu (normal, s)"), &ppuNormal},
                {"cpu", QT_TRANSLATE_NOOP("ProcessReport", "Cpu (normal, σ within)"), &cpu}};
    return {{"cp", QT_TRANSLATE_NOOP("ProcessReport", "Cp (σ within)"), &cp},
            {"cpk", QT_TRANSLATE_NOOP("ProcessReport", "Cpk (σ within)"), &cpk},
            {"pp", QT_TRANSLATE_NOOP("ProcessReport", "Pp (overall s)"), &pp},
            {"ppk", QT_TRANSLATE_NOOP("ProcessReport", "Ppk (overall s)"), &ppk}};
}
