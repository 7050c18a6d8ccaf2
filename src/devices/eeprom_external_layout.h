#pragma once

// The map of every unit's 256 KiB external memory. The firmware update writes the reprogram
// region; the unit log reads its own region. Every model has the same map, but each keeps its own
// name for it so a model whose map changes can diverge without touching the others.

#include <cstdint>

namespace Skorvan {

struct eeprom_external_layout {
    static constexpr std::uint32_t EXTERNAL_EEPROM_ERASE_PAGE_SIZE = 0x100;

    static constexpr std::uint32_t EXTERNAL_EEPROM_MAP_REPROGRAM_SIZE = 0x2C000;
    static constexpr std::uint32_t EXTERNAL_EEPROM_MAP_LOG_SIZE = 0x10000;
    static constexpr std::uint32_t EXTERNAL_EEPROM_MAP_SETTINGS_CALIB_SIZE = 0x800;
    static constexpr std::uint32_t EXTERNAL_EEPROM_MAP_SETTINGS_SIZE = 0x3800;

    // Each region starts where the one before it ends.
    static constexpr std::uint32_t EXTERNAL_EEPROM_MAP_REPROGRAM_BASE_ADDRESS = 0x0;
    static constexpr std::uint32_t EXTERNAL_EEPROM_MAP_LOG_BASE_ADDRESS =
        EXTERNAL_EEPROM_MAP_REPROGRAM_BASE_ADDRESS + EXTERNAL_EEPROM_MAP_REPROGRAM_SIZE;
    static constexpr std::uint32_t EXTERNAL_EEPROM_MAP_SETTINGS_CALIB_BASE_ADDRESS =
        EXTERNAL_EEPROM_MAP_LOG_BASE_ADDRESS + EXTERNAL_EEPROM_MAP_LOG_SIZE;
    static constexpr std::uint32_t EXTERNAL_EEPROM_MAP_SETTINGS_BASE_ADDRESS =
        EXTERNAL_EEPROM_MAP_SETTINGS_CALIB_BASE_ADDRESS + EXTERNAL_EEPROM_MAP_SETTINGS_CALIB_SIZE;

    static constexpr std::uint32_t EXTERNAL_EEPROM_SIZE =
        EXTERNAL_EEPROM_MAP_SETTINGS_BASE_ADDRESS + EXTERNAL_EEPROM_MAP_SETTINGS_SIZE;
};

static_assert(eeprom_external_layout::EXTERNAL_EEPROM_MAP_LOG_BASE_ADDRESS == 0x2C000);
static_assert(eeprom_external_layout::EXTERNAL_EEPROM_MAP_SETTINGS_CALIB_BASE_ADDRESS == 0x3C000);
static_assert(eeprom_external_layout::EXTERNAL_EEPROM_MAP_SETTINGS_BASE_ADDRESS == 0x3C800);
static_assert(eeprom_external_layout::EXTERNAL_EEPROM_SIZE == 0x40000);

struct vantor_eeprom_external_layout : eeprom_external_layout {};
struct quellix_eeprom_external_layout : eeprom_external_layout {};
struct brannock_eeprom_external_layout : eeprom_external_layout {};
struct terrowin_eeprom_external_layout : eeprom_external_layout {};

}  // namespace Skorvan
