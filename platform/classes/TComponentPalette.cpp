/*
 * Records, under a mutex, the palette page each class name was registered on. Registering a name
 * again moves it to the newer page, and an unknown name yields an empty text.
 */
#include "TComponentPalette.h"

#include <map>
#include <mutex>
#include <string>

namespace {
std::mutex mutex;
std::map<std::string, AnsiString> pages;
}  // namespace

void TComponentPalette::RegisterComponents(const AnsiString &page, std::initializer_list<AnsiString> classNames) {
    std::lock_guard lock(mutex);
    for (const auto &name : classNames) pages[name.str()] = page;
}

AnsiString TComponentPalette::PageOf(const AnsiString &className) {
    std::lock_guard lock(mutex);
    auto it = pages.find(className.str());
    return it == pages.end() ? AnsiString() : it->second;
}
