// LevelProgress: the stored progress through the levels, in the key-value settings store.
// "CompleteLevels" is the highest playable level (the number of levels won in order),
// "CurrentLevsls" the level to play, both 0 when absent and kept within the shipped levels;
// "CampaignComplete" is 1 once the last level is won, since "CompleteLevels" cannot count
// past the last level.
#pragma once

#include <string_view>

namespace LevelProgress {

inline constexpr std::string_view kCompleteLevels = "CompleteLevels";
inline constexpr std::string_view kCurrentLevel = "CurrentLevsls";
inline constexpr std::string_view kCampaignComplete = "CampaignComplete";

// Every level is won.
bool CampaignComplete();

// The stored "CompleteLevels" as every rule reads it: the level map and the win panel
// must agree, or a value below 0 opens level 1 on the map while its win never counts.
// Below 0 reads as 0.
int CompletedLevels();

// Marks every one of `levelCount` levels won: both indices on the last level, the
// campaign complete, the store saved. [Limit: levelCount >= 1]
void CompleteCampaign(int levelCount);

// Brings stored indices past the last of `levelCount` levels back to it, as an earlier
// build left them after the last win: such a store has won every level. One line when it
// mends. A stored "CompleteLevels" below 0 is left as it is (CompletedLevels reads it as 0)
// with one error line. [Limit: levelCount >= 1]
void KeepWithinLevels(int levelCount);

}  // namespace LevelProgress
