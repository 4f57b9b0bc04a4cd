/*
 * Translates the text when a translator is given, then fills in its arguments.
 */
#include "ProcessNote.h"

#include "FailureText.h"

std::string ProcessNote::Say(const std::function<std::string(const char *)> &translate) const {
    return FailureText::Fill(translate ? translate(text) : std::string(text), args);
}
