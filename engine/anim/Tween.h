#pragma once
// The public header of tweening: what a game file includes.
#include "engine/anim/TweenEase.h"
#include "engine/anim/TweenSystem.h"
