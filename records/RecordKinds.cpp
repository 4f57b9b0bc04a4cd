#include "RecordKinds.h"

namespace RecordKinds {

const std::vector<const RecordKind *> &All() {
    // Stages before the parts that fall into them, readings last (the most).
    static const std::vector<const RecordKind *> all = {&kStages, &kStageLimits, &kParts, &kReadings};
    return all;
}

}  // namespace RecordKinds
