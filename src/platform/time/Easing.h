#pragma once

namespace platform {

enum class Ease { Linear, InOutSine, InOutBack, OutBack };

// The eased fraction for a linear fraction x in [0, 1]. In-out back overshoots both ends, out
// back only the end (something arriving that settles).
float Evaluate(Ease ease, float x);

}  // namespace platform
