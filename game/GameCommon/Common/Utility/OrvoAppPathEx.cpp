/*
 * Forwards the request for the persistent data folder to the engine's device layer.
 */
#include "GameCommon/Common/Utility/OrvoAppPathEx.h"

#include "engine/platform/Device.h"

std::string OrvoAppPathEx::persistentDataPath() {
    return engine::Device::DataFolder();
}
