# Format keys and masks of the data files and firmware images. Exported files travel between
# installations, so these values were chosen once and must never change.
set(SKORVAN_KEY_SCRIPT_FILE            "9rHPigBMkVnDGUrqbZHJhv"       CACHE STRING "Script file key (22 characters)")
set(SKORVAN_KEY_FIRE_FILE              "aewCosG9YPo6Xz2BlqL4pv"       CACHE STRING "Fire file key (22 characters)")
set(SKORVAN_KEY_MATERIALS_FILE         "NxpIUOLTJYQ7Q80AnTKc"         CACHE STRING "Materials database key (20 characters)")
set(SKORVAN_KEY_MATERIALS_EXPORT       "ur3mvW34ESdKbrR3LIkFcZ3"      CACHE STRING "Materials export key (23 characters)")
set(SKORVAN_KEY_APPLICATION_SETTINGS   "UDsBfR7JRlRF5rvRDdJCwEw"      CACHE STRING "Application settings key (23 characters)")
set(SKORVAN_KEY_MATERIAL_SAFETY_GROUPS "Gw4JTQR2pqKsQG1hg0daWPwj17O"  CACHE STRING "Material safety-group key (27 characters)")
set(SKORVAN_KEY_POSITION_SAFETY_GROUPS "poV8OEOaD9aVNRLruFIvF38NdLmb" CACHE STRING "Position safety-group key (28 characters)")
set(SKORVAN_KEY_ADJUSTMENTS_FILE       "VnwzdjWVVQDH5xOzjmI"          CACHE STRING "Adjustments file key (19 characters)")
set(SKORVAN_KEY_FIRMWARE_IMAGE         "1B8kfN4BSHKLSV4edCTeITEl4xih" CACHE STRING "Firmware image key (28 characters)")
set(SKORVAN_FIRE_FILE_AUDIO_MASK       "0x4C26"                       CACHE STRING "16-bit mask of fire-file audio samples")

# The access code that switches the unit pages' calibration areas on for one run. Typed by service
# staff, so it keeps its form: five capital letters, then four digits.
set(SKORVAN_SERVICE_ACCESS_CODE        "KVRTX4817"                    CACHE STRING "Service-mode access code (5 capital letters, 4 digits)")
if(NOT SKORVAN_SERVICE_ACCESS_CODE MATCHES "^[A-Z][A-Z][A-Z][A-Z][A-Z][0-9][0-9][0-9][0-9]$")
  message(FATAL_ERROR "SKORVAN_SERVICE_ACCESS_CODE must be five capital letters followed by four digits")
endif()

set(SKORVAN_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${PROJECT_SOURCE_DIR}/cmake/build_settings.h.in ${SKORVAN_GENERATED_DIR}/build_settings.h @ONLY)
