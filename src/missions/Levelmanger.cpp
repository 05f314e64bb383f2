/*
 * Publishes the component through Instance when it wakes; a later one replaces it.
 */
#include "missions/Levelmanger.h"

wp::StaticRef<Levelmanger> Levelmanger::Instance;

void Levelmanger::awake() {
    Instance = this;
}
