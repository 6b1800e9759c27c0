/*
 * Cycles through a list of texts, moving on one entry whenever its object is enabled. Activate
 * only switches the object on and leaves the choice of text to OnEnabled.
 */
#include "game/ui/TextChanger.h"

#include <stdexcept>

#include "platform/data/TypeBuilder.h"
#include "platform/object/SceneObject.h"

TF_REGISTER_COMPONENT(TextChanger);

void TextChanger::Describe(platform::TypeBuilder<TextChanger>& t) {
  t.Field("_avaiableStrings", &TextChanger::_avaiableStrings)
      .Explain("the texts shown in turn, one more each time the object is shown; at least one");
  t.Operation("Activate", &TextChanger::Activate);
}

void TextChanger::OnCreate() {
  _text = Object().GetComponent<platform::Text>();
}

void TextChanger::OnEnabled() {
  ++_curStringIndex;
  if (_avaiableStrings.empty())
    throw std::out_of_range("TextChanger on '" + Object().Path() +
                            "' has no texts in _avaiableStrings");
  // The remainder wraps the growing counter: with three texts, a counter of 4 selects entry 1.
  const int count = static_cast<int>(_avaiableStrings.size());
  _text->SetText(_avaiableStrings.at(static_cast<std::size_t>(_curStringIndex % count)));
}

void TextChanger::Activate(bool failStatus) {
  if (!failStatus) Object().SetActive(true);
}
