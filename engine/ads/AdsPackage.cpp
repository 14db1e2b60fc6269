#include "engine/ads/AdsPackage.h"
