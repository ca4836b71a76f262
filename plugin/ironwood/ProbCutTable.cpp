// Not yet fitted: no cut anywhere.
#include "plugin/ironwood/ProbCut.h"

namespace ironwood {

const TProbCut& BuiltInProbCut() {
    static constexpr TProbCut Table{};
    return Table;
}

}  // namespace ironwood
