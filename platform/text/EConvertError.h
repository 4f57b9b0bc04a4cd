#pragma once

#include "Exception.h"

// Raised by the text-to-number conversions.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};
