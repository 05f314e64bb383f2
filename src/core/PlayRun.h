// Letting play run again after a component set the time scale itself (an ad panel, the
// in-play ad dialog). Play's own rule decides whether a panel that stops play still stands;
// the components that call this sit below play and reach that rule through here.
#pragma once

class PlayRun {
public:
    // The rule: settles play and returns true while a play scene's manager runs; returns
    // false when there is none to decide (or its scene closes).
    using Rule = bool (*)();

    // Play's manager, when it is made. A reset of the statics takes the rule away.
    static void SetRule(Rule rule);
    // The rule decides; without a rule, or when it does not decide, the time scale is 1.
    static void LetPlayRun();
};
