/*
 * Assembles the design area from two nested navigation views: the outer one switches between the
 * scripts, materials and safety-group pages, the inner one between open scripts. The constructor
 * builds the widgets, then the page factory, then the ScriptEditingPage that drives both views,
 * and only then adds entries, pages and buttons that depend on it. Selections and button presses
 * are passed on to that object.
 */
#include "design/qt/script_editing_page_view.h"

#include "design/design_glyphs.h"
#include "materials/qt/materials_page_view.h"
#include "materials/qt/safety_group_page_view.h"
#include "platform/qt/exception_boundary.h"
#include "platform/qt/navigation_view.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace Skorvan {

namespace {

// Where each entry's page goes in the navigation view, in design_area_items order.
constexpr std::size_t scripts_entry = 0;
// These indexes must follow the order of design_area_items; reordering that table without changing
// them would put a page under the wrong entry.
constexpr std::size_t materials_entry = 1;
constexpr std::size_t material_groups_entry = 2;
constexpr std::size_t position_groups_entry = 3;

}  // namespace

script_editing_page_view::script_editing_page_view(
    debug_log& dbg_log, observable_collection<DataModels::material_safety_group_item>& material_safety_group_defaults,
    observable_collection<DataModels::position_safety_group_item>& position_safety_group_defaults,
    DataModels::material_db& material, DataModels::application_settings& app_settings, clipboard_list& clipboard,
    materials_page_services materials_services, script_page_services script_services, QWidget* parent)
    : QWidget(parent),
      script_services_(std::move(script_services)),
      navigation_(new navigation_view(QStringLiteral("design_nav_view"), this)),
      scripts_widget_(new QWidget()),
      scripts_navigation_(new navigation_view(QStringLiteral("scripts_nav_view"), scripts_widget_))
{
    setObjectName(QStringLiteral("design_area"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(navigation_);
    scripts_widget_->setObjectName(QStringLiteral("scripts_page"));
    auto* scripts_layout = new QVBoxLayout(scripts_widget_);
    scripts_layout->setContentsMargins(0, 0, 0, 0);
    scripts_layout->addWidget(scripts_navigation_);
    // Narrower than the design area's own entries: the script page beside it needs the room.
    constexpr int script_entries_width = 160;
    scripts_navigation_->item_list()->setFixedWidth(script_entries_width);

    // Takes the member script_services_, because the constructor parameter has already been moved
    // from and the factory keeps a reference. The area in turn is given the factory by reference,
    // so the factory is made first and, being declared before area_, destroyed after it.
    factory_ = std::make_unique<qt_script_page_factory>(dbg_log, material_safety_group_defaults,
                                                        position_safety_group_defaults, material, app_settings,
                                                        clipboard, script_services_);
    area_ = std::make_unique<ScriptEditingPage>(dbg_log, *navigation_, *scripts_navigation_, *factory_,
                                                script_services_.pages, script_services_.background);
    // Entries come first, since add_pages addresses them by index. add_pages also needs area_,
    // whose script list is the first entry's page.
    add_entries();
    add_pages(dbg_log, material_safety_group_defaults, position_safety_group_defaults, material, materials_services);
    add_buttons();
    // Both callbacks look up area_ when they run, so they are connected once it exists. The outer
    // selection goes to the area itself, the inner one to its sp().
    navigation_->select_by_item([this](std::size_t index) { area_->nav_view_selection_changed(index); });
    scripts_navigation_->select_by_item([this](std::size_t index) { area_->sp().nav_view_selection_changed(index); });
}

// Every page, script pages included, goes while the services and the area they refer to live.
script_editing_page_view::~script_editing_page_view() { delete navigation_; }

void script_editing_page_view::add_entries()
{
    for (const auto& item : design_area_items) {
        // The strings are copied out of the table's views, and an entry without a header passes
        // none on.
        navigation_->add_item(navigation_item{std::string(item.field), std::string(item.text), std::string(design_glyph_font),
                                              item.icon_glyph,
                                              item.header ? std::optional<std::string>(*item.header) : std::nullopt});
    }
    // Wide enough for the longest entry's text, which the shared pane width is not.
    QListWidget* items = navigation_->item_list();
    items->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Measures the entries just added, so this must come after the loop above and the list's font
    // must be the one it is shown with.
    int widest_text = 0;
    for (int row = 0; row < items->count(); ++row) {
        widest_text = std::max(widest_text, items->fontMetrics().horizontalAdvance(items->item(row)->text()));
    }
    constexpr int item_padding = 24;  // the spacing and margins around an item's icon and text
    // The pane is widened but never narrowed. With a text of 180, an icon of 20 and a frame of 1
    // the need is 180 + 20 + 24 + 2 = 226: a list 200 wide grows to 226, one 300 wide stays.
    items->setFixedWidth(
        std::max(items->width(), widest_text + items->iconSize().width() + item_padding + 2 * items->frameWidth()));
}

// Each entry gets two things: the page object that the navigation view deals with and the widget
// that it shows. They must belong together, so each pair is set in a single call.
void script_editing_page_view::add_pages(
    debug_log& dbg_log, observable_collection<DataModels::material_safety_group_item>& material_safety_group_defaults,
    observable_collection<DataModels::position_safety_group_item>& position_safety_group_defaults,
    DataModels::material_db& material, const materials_page_services& materials_services)
{
    // The scripts entry differs from the others: its page object is part of the area, while its
    // widget is the container built in the constructor around the inner navigation view.
    navigation_->set_item_page(scripts_entry, &area_->sp(), scripts_widget_);
    materials_ = new materials_page_view(dbg_log, material_safety_group_defaults, material, materials_services, navigation_);
    navigation_->set_item_page(materials_entry, &materials_->page(), materials_);
    // Both safety-group pages use the same dialogs, pickers and clock as the materials page.
    const safety_group_page_services group_services{materials_services.dialogs, materials_services.pickers,
                                                    materials_services.wall_clock};
    // One view class serves both kinds of group; the traits type chooses the kind and must match
    // the defaults list passed with it.
    auto* material_groups = safety_group_page_view::make<material_safety_group_page_traits>(
        dbg_log, material_safety_group_defaults, group_services, navigation_);
    navigation_->set_item_page(material_groups_entry, &material_groups->contract(), material_groups);
    auto* position_groups = safety_group_page_view::make<position_safety_group_page_traits>(
        dbg_log, position_safety_group_defaults, group_services, navigation_);
    navigation_->set_item_page(position_groups_entry, &position_groups->contract(), position_groups);
}

void script_editing_page_view::add_buttons()
{
    // Created without a parent, then handed to the navigation view as its pane footer; the layout
    // and both buttons belong to this widget.
    auto* buttons = new QWidget();
    auto* column = new QVBoxLayout(buttons);
    column->setContentsMargins(0, 0, 0, 0);
    auto* make_new = new QPushButton(QStringLiteral("New"), buttons);
    make_new->setObjectName(QStringLiteral("new_script"));
    auto* open = new QPushButton(QStringLiteral("Open"), buttons);
    open->setObjectName(QStringLiteral("open_script"));
    column->addWidget(make_new);
    column->addWidget(open);
    navigation_->add_pane_footer(buttons);
    // Passing this as the context object ends the connection when the view is destroyed, so the
    // lambda cannot run on a dead view. The press goes through run_guarded because an exception
    // must not travel through Qt's event handling.
    connect(make_new, &QPushButton::clicked, this, [this] { run_guarded("new script", [&] { area_->new_script_pressed(); }); });
    connect(open, &QPushButton::clicked, this, [this] { run_guarded("open script", [&] { area_->open_script_pressed(); }); });
}

}  // namespace Skorvan
