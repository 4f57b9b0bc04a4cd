/*
 * Each reading shifts into a 20-bit history, and a separate counter tracks the current rejected
 * run.
 */
#include "GarbledLineWatch.h"

bool GarbledLineWatch::Note(bool rejected) {
    last_ <<= 1;
    last_[0] = rejected;
    run_ = rejected ? run_ + 1 : 0;
    return Garbled();
}

bool GarbledLineWatch::Garbled() const { return run_ >= RunLimit || static_cast<int>(last_.count()) >= WindowLimit; }
