#pragma once
#include <cstdint>

#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "game/uikit/TweenAnimatedUIElement.hpp"

namespace mf {

class GameObject;
class Label;

// The coin balance counter. It shows the saved balance, except while the win screen counts
// the reward up on it coin by coin.
class UICoins : public TweenAnimatedUIElement {
public:
  static inline ObjectRef<UICoins> Instance;

  void SetTextCoinsCnt(Label* label);
  Label* TextCoinsCnt() const;

  // Animated show; then the saved balance, unless the win screen is being entered (its
  // flying coins count the reward up from the balance before it).
  void Show() override;
  // The label := the saved coin balance.
  void UpdateText();
  // The label := the number it shows now + `increment` (counting on the label, not on the
  // saved balance; a label without a number counts from 0).
  void ForceUpdateText(int32_t increment);
  // The number the label shows, or 0 when it shows none.
  int64_t ShownAmount() const;

  // [SECTION] Default look: a coin icon and the balance on a rounded back.
  static UICoins& Create(GameObject& parent);

protected:
  // When created: takes the process-wide slot and follows the game manager's coin
  // refreshes. Must not write the label (it may come alive on the win screen, after the
  // reward was saved).
  void Awake() override;

private:
  ObjectRef<Label> _textCoinsCnt;
  Subscription _refreshSubscription;
};

}  // namespace mf
