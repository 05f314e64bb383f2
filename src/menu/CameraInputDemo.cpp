#include "menu/CameraInputDemo.h"

wp::StaticRef<CameraInputDemo> CameraInputDemo::instance;

void CameraInputDemo::awake() {}
void CameraInputDemo::start() {}
void CameraInputDemo::Next_Function() {}
void CameraInputDemo::Previous_Function() {}
void CameraInputDemo::Next_Function_Start() {}
void CameraInputDemo::NextActive() {}
