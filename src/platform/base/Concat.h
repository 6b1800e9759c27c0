#pragma once

#define TF_CONCAT_INNER(a, b) a##b
// Pastes two tokens after expanding them, for names made from __LINE__.
#define TF_CONCAT(a, b) TF_CONCAT_INNER(a, b)
