#pragma once

namespace platform {

enum class Ease { Linear, InOutSine, InOutBack };

// The eased fraction for a linear fraction x in [0, 1]. In-out back overshoots both ends.
float Evaluate(Ease ease, float x);

}  // namespace platform
