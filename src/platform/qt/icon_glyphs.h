#pragma once

// Pages name their icons as glyphs of an icon font. This table maps each glyph in use to an icon of
// the freely licensed Adwaita theme (Debian package adwaita-icon-theme), with one of Qt's standard
// icons where the theme is not installed. A page that needs a new glyph adds one row here.

#include <QIcon>
#include <QStyle>

#include <array>
#include <string_view>

namespace Skorvan {

struct icon_glyph {
    std::string_view font_family;
    char32_t code_point;
    std::string_view theme_icon;
    QStyle::StandardPixmap fallback;
};

inline constexpr std::string_view segoe_mdl2_assets = "Segoe MDL2 Assets";
inline constexpr std::string_view wingdings = "Wingdings";

inline constexpr std::array icon_glyphs{
    icon_glyph{segoe_mdl2_assets, U'\uECF0', "network-wired-symbolic", QStyle::SP_DriveNetIcon},
    icon_glyph{segoe_mdl2_assets, U'\uEDA2', "network-wireless-symbolic", QStyle::SP_ComputerIcon},
    icon_glyph{segoe_mdl2_assets, U'\uEB3C', "applications-graphics-symbolic", QStyle::SP_FileDialogDetailedView},
    icon_glyph{wingdings, U'M', "dialog-warning-symbolic", QStyle::SP_MessageBoxWarning},
    icon_glyph{segoe_mdl2_assets, U'\uE713', "preferences-system-symbolic", QStyle::SP_FileDialogListView},
    icon_glyph{segoe_mdl2_assets, U'\uE710', "list-add-symbolic", QStyle::SP_FileDialogNewFolder},
    icon_glyph{segoe_mdl2_assets, U'\uE74D', "user-trash-symbolic", QStyle::SP_TrashIcon},
    icon_glyph{segoe_mdl2_assets, U'\uE71A', "process-stop-symbolic", QStyle::SP_BrowserStop},
    icon_glyph{segoe_mdl2_assets, U'\uEC05', "network-transmit-receive-symbolic", QStyle::SP_DriveNetIcon},
    icon_glyph{segoe_mdl2_assets, U'\uE74E', "document-save-symbolic", QStyle::SP_DialogSaveButton},
    icon_glyph{segoe_mdl2_assets, U'\uE8B5', "document-open-symbolic", QStyle::SP_DialogOpenButton},
    icon_glyph{segoe_mdl2_assets, U'\uEDE1', "document-send-symbolic", QStyle::SP_ArrowUp},
    icon_glyph{segoe_mdl2_assets, U'\uE736', "x-office-document-symbolic", QStyle::SP_FileIcon},
    icon_glyph{segoe_mdl2_assets, U'\uE8E5', "document-open-symbolic", QStyle::SP_DialogOpenButton},
    icon_glyph{segoe_mdl2_assets, U'\uF584', "text-x-generic-symbolic", QStyle::SP_FileIcon},
    icon_glyph{segoe_mdl2_assets, U'\uE8BB', "window-close-symbolic", QStyle::SP_DialogCloseButton},
    // Materials and safety groups.
    icon_glyph{segoe_mdl2_assets, U'\uF259', "package-x-generic-symbolic", QStyle::SP_DirIcon},
    icon_glyph{segoe_mdl2_assets, U'\uEC26', "security-high-symbolic", QStyle::SP_MessageBoxInformation},
    icon_glyph{segoe_mdl2_assets, U'\uE753', "weather-overcast-symbolic", QStyle::SP_DriveNetIcon},
    // The device pages: firmware, log and key buttons, and the arm-lock padlocks.
    icon_glyph{segoe_mdl2_assets, U'\uE99A', "application-x-firmware-symbolic", QStyle::SP_DriveHDIcon},
    icon_glyph{segoe_mdl2_assets, U'\uE898', "go-up-symbolic", QStyle::SP_ArrowUp},
    icon_glyph{segoe_mdl2_assets, U'\uE896', "go-down-symbolic", QStyle::SP_ArrowDown},
    icon_glyph{segoe_mdl2_assets, U'\uEC44', "network-transmit-receive-symbolic", QStyle::SP_DriveNetIcon},
    icon_glyph{segoe_mdl2_assets, U'\uECC8', "list-add-symbolic", QStyle::SP_FileDialogNewFolder},
    icon_glyph{segoe_mdl2_assets, U'\uE192', "dialog-password-symbolic", QStyle::SP_MessageBoxInformation},
    icon_glyph{segoe_mdl2_assets, U'\uE785', "changes-allow-symbolic", QStyle::SP_DialogYesButton},
    icon_glyph{segoe_mdl2_assets, U'\uE72E', "changes-prevent-symbolic", QStyle::SP_DialogNoButton},
    // The firing page: its file, test and adjustments buttons, the script clock, the signal bars
    // and batteries of the test tiles.
    icon_glyph{segoe_mdl2_assets, U'\uE9D9', "system-run-symbolic", QStyle::SP_BrowserReload},
    icon_glyph{segoe_mdl2_assets, U'\uEE92', "emblem-ok-symbolic", QStyle::SP_DialogApplyButton},
    icon_glyph{segoe_mdl2_assets, U'\uF5FB', "battery-level-50-symbolic", QStyle::SP_DriveHDIcon},
    icon_glyph{segoe_mdl2_assets, U'\uE95E', "emblem-important-symbolic", QStyle::SP_MessageBoxWarning},
    icon_glyph{segoe_mdl2_assets, U'\uEA86', "document-properties-symbolic", QStyle::SP_FileDialogInfoView},
    icon_glyph{segoe_mdl2_assets, U'\uE768', "media-playback-start-symbolic", QStyle::SP_MediaPlay},
    icon_glyph{segoe_mdl2_assets, U'\uE769', "media-playback-pause-symbolic", QStyle::SP_MediaPause},
    icon_glyph{segoe_mdl2_assets, U'\uE86C', "network-cellular-signal-none-symbolic", QStyle::SP_DriveNetIcon},
    icon_glyph{segoe_mdl2_assets, U'\uE86D', "network-cellular-signal-weak-symbolic", QStyle::SP_DriveNetIcon},
    icon_glyph{segoe_mdl2_assets, U'\uE86E', "network-cellular-signal-ok-symbolic", QStyle::SP_DriveNetIcon},
    icon_glyph{segoe_mdl2_assets, U'\uE86F', "network-cellular-signal-good-symbolic", QStyle::SP_DriveNetIcon},
    icon_glyph{segoe_mdl2_assets, U'\uE870', "network-cellular-signal-excellent-symbolic", QStyle::SP_DriveNetIcon},
    icon_glyph{segoe_mdl2_assets, U'\uE9CE', "dialog-question-symbolic", QStyle::SP_MessageBoxQuestion},
    icon_glyph{segoe_mdl2_assets, U'\uF608', "battery-level-0-symbolic", QStyle::SP_MessageBoxCritical},
    icon_glyph{segoe_mdl2_assets, U'\uF5F5', "battery-level-20-symbolic", QStyle::SP_MessageBoxWarning},
    icon_glyph{segoe_mdl2_assets, U'\uF5FA', "battery-level-70-symbolic", QStyle::SP_DialogApplyButton},
    icon_glyph{segoe_mdl2_assets, U'\uF5FC', "battery-level-100-symbolic", QStyle::SP_DialogApplyButton},
    // The show rows' material icons: a fired material, a switch.
    icon_glyph{segoe_mdl2_assets, U'\uE734', "starred-symbolic", QStyle::SP_DialogYesButton},
    icon_glyph{segoe_mdl2_assets, U'\uE7E8', "system-shutdown-symbolic", QStyle::SP_BrowserStop},
};

// The table row of a glyph, or none when the glyph is not in the table.
const icon_glyph* find_icon_glyph(std::string_view font_family, char32_t code_point);

// The icon of a glyph; an empty icon for a glyph that is not in the table. Needs the application
// object.
QIcon glyph_icon(std::string_view font_family, char32_t code_point);

// Several glyphs drawn as one icon, as an icon font stacks them: the first whole, each further one
// as a badge in the lower right corner. Glyphs not in the table are left out.
QIcon glyph_icon(std::string_view font_family, std::u32string_view glyphs);

// Two glyphs side by side as one icon, as a button whose content is two glyphs shows them.
QIcon glyph_pair_icon(std::string_view font_family, char32_t first, char32_t second, int size = 20);

}  // namespace Skorvan
