#pragma once

#include <span>

#include "platform/ui/UIRect.h"

// Places elements side by side in the given order, centred on their parent's middle, each
// `width` reference pixels wide with `gap` between them; their heights stay their own.
inline void CentreInRow(std::span<platform::UIRect* const> row, float width, float gap) {
  const auto count = static_cast<float>(row.size());
  float left = -(count * width + (count - 1) * gap) / 2;
  for (platform::UIRect* rect : row) {
    rect->anchorMin.x = rect->anchorMax.x = 0.5f;
    rect->offsetMin.x = left;
    rect->offsetMax.x = left + width;
    left += width + gap;
  }
}
