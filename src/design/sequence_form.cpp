/*
 * Turns the text, checks and selected rows of the sequence form into either a finished sequence or
 * the mark of the first field that failed. The controls are first copied into a snapshot;
 * validation then runs one reader over that copy, and the reader's remembered failure is the state
 * the reading helpers share. The positions-level step function picks the path: a pause point reads
 * one time, a single cue resolves its own material and position, and the other functions read the
 * whole generator programme. Values gather in a plain struct that starts at defaults, and a
 * sequence is built from it only after every read has passed. Reading order matters, because it
 * decides which mark the user sees.
 */
#include "design/sequence_form.h"

#include "design/script_page_view_interface.h"
#include "model/material_utils.h"
#include "model/number_parser.h"
#include "model/sequence_math.h"

#include <array>
#include <limits>
#include <utility>

namespace Skorvan {

using DataModels::material_item;
using DataModels::number_parser;
using DataModels::position;
using DataModels::sequence;
using DataModels::sequence_step_function;
namespace elements = sequence_form_elements;

namespace {

// The boxes the rule reads, with their error marks, in the order of the generator programmes.
constexpr std::array<std::string_view, 17> programme_boxes{
    "sequence_positions_steps_textbox",
    "sequence_positions_initial_angle_textbox",
    "sequence_positions_angle_step_textbox",
    "sequence_positions_angle_step_accel_textbox",
    "sequence_positions_initial_time_textbox",
    "sequence_positions_time_step_textbox",
    "sequence_positions_time_step_accel_textbox",
    "sequence_positions_material_offset_textbox",
    "sequence_positions_material_step_textbox",
    "sequence_positions_material_count_textbox",
    "sequence_position_steps_textbox",
    "sequence_position_angle_step_textbox",
    "sequence_position_angle_step_accel_textbox",
    "sequence_position_time_step_textbox",
    "sequence_position_time_step_accel_textbox",
    "sequence_position_material_duplicate_textbox",
    "sequence_positions_pause_point_time_textbox",
};

// These boxes are kept apart because the generator table derives error marks by cutting a
// "_textbox" ending, which several names here do not have. Code that reads a number from one of
// them passes its mark by hand. A box that stands in neither list is never copied into the
// snapshot, so it would read as empty text.
constexpr std::array<std::string_view, 14> other_boxes{
    elements::number,
    elements::hint,
    "sequence_positions_cue_time_textbox",
    "sequence_positions_cue_angle_textbox",
    elements::cue_position,
    elements::cue_part_number,
    elements::cue_guid,
    "sequence_positions_cue_duration_textbox",
    "sequence_positions_cue_lift_time_textbox",
    "sequence_positions_cue_mortar_count_textbox",
    "sequence_positions_cue_calibre_textbox",
    "sequence_positions_cue_type_suggest_box",
    "sequence_positions_cue_classification_suggest_box",
    "sequence_positions_cue_description_textbox",
};

// Only names listed here are asked of the view, and only the checked ones are stored. A control
// missing from this list would therefore look unchecked to the rule, whatever the user chose.
constexpr std::array<std::string_view, 14> check_boxes{
    elements::positions_loop,
    elements::positions_z,
    elements::positions_win,
    elements::positions_wout,
    elements::positions_pause_point,
    elements::positions_cue,
    elements::position_loop,
    elements::position_z,
    elements::position_win,
    elements::position_wout,
    "sequence_positions_angle_cycle_reset_checkbox",
    "sequence_positions_time_cycle_reset_checkbox",
    "sequence_position_angle_cycle_reset_checkbox",
    "sequence_position_time_cycle_reset_checkbox",
};

// The error mark beside a box: its name with the box's ending replaced.
std::string_view error_mark_of(std::string_view box);

// The sign a number must have to be accepted. Offsets and times that may start at zero use
// zero_or_more, while step and repeat counts use above_zero because they must come to at least
// one.
enum class range { any, zero_or_more, above_zero };

// Whole numbers come through here as well: a 32-bit integer converts to double exactly, so the
// comparison with zero loses nothing.
bool in_range(double value, range r)
{
    switch (r) {
    case range::any:
        return true;
    case range::zero_or_more:
        return value >= 0.0;
    case range::above_zero:
        return value > 0.0;
    }
    // Reached only by a value outside the enumerators; refusing it makes the field fail instead of
    // letting an unchecked number through.
    return false;
}

// Reads the form's boxes in order; the first failure is kept and every later read is skipped.
class form_reader {
public:
    // Keeps a reference, not a copy, so the snapshot must outlive the reader.
    explicit form_reader(const sequence_form_snapshot& form) : form_(form) {}

    // Text that does not parse and a number outside the range fail alike, with the same tooltip.
    // With zero_or_more, "-2" sets the mark and returns the fallback. The return value alone can't
    // tell a failure from a typed number, so callers must ask failed() before they use what they
    // read.
    double number(std::string_view box, std::string_view mark, range r, double fallback = 0.0)
    {
        if (failed()) {
            return fallback;
        }
        const auto value = number_parser::parse_decimal(form_.text(box));
        if (!value || !in_range(*value, r)) {
            fail(mark, std::string(value_must_be_positive));
            return fallback;
        }
        return *value;
    }

    // The same contract as number(), with the 32-bit limit added by the whole-number parser: a
    // value too large for the field fails like text that is no number.
    std::int32_t whole(std::string_view box, std::string_view mark, range r, std::int32_t fallback = 0)
    {
        if (failed()) {
            return fallback;
        }
        const auto value = sequence_form_whole_number(form_.text(box));
        if (!value || !in_range(*value, r)) {
            fail(mark, std::string(value_must_be_positive));
            return fallback;
        }
        return *value;
    }

    // Later failures are dropped, so the mark stays on the earliest field in reading order. The
    // mark is stored as a view and travels out in the outcome, so it must point to a literal or to
    // the static mark table, never to a local string.
    void fail(std::string_view mark, std::string tooltip = {})
    {
        if (!failed()) {
            mark_ = sequence_form_mark{mark, std::move(tooltip)};
        }
    }
    bool failed() const { return mark_.has_value(); }
    const std::optional<sequence_form_mark>& mark() const { return mark_; }
    const sequence_form_snapshot& form() const { return form_; }

private:
    const sequence_form_snapshot& form_;
    std::optional<sequence_form_mark> mark_;
};

// Every generator parameter, at the value a path that does not read it leaves.
struct programme {
    // These defaults are also the fallbacks passed to the reader, so a skipped read leaves its
    // field unchanged. A pause point replaces only the initial time and the step function; its
    // sequence keeps an angle of 90, step counts of 1 and a material count of 1.
    double positions_initial_time = 0.0;
    double positions_initial_angle = 90.0;
    std::int32_t positions_step_count = 1;
    sequence_step_function positions_step_function = DataModels::SEQUENCE_STEP_FUNCTION_LOOP;
    double positions_angle_step = 0.0;
    double positions_angle_step_accel = 1.0;
    double positions_time_step = 0.0;
    double positions_time_step_accel = 1.0;
    std::int32_t positions_material_offset = 0;
    std::int32_t positions_material_step = 0;
    std::int32_t positions_material_count = 1;
    bool positions_time_cycle_reset = false;
    bool positions_angle_cycle_reset = false;
    std::int32_t position_step_count = 1;
    sequence_step_function position_step_function = DataModels::SEQUENCE_STEP_FUNCTION_LOOP;
    double position_angle_step = 0.0;
    double position_angle_step_accel = 1.0;
    double position_time_step = 0.0;
    double position_time_step_accel = 1.0;
    std::int32_t position_material_duplicate = 1;
    bool position_time_cycle_reset = false;
    bool position_angle_cycle_reset = false;
};

// The buttons are tested in a fixed order and the first one checked wins, so z would beat win if
// both were set. Loop is the result when none of the three is checked, so its own button need not
// be asked.
sequence_step_function position_function(const sequence_form_snapshot& form)
{
    if (form.is_checked(elements::position_z)) {
        return DataModels::SEQUENCE_STEP_FUNCTION_Z;
    }
    if (form.is_checked(elements::position_win)) {
        return DataModels::SEQUENCE_STEP_FUNCTION_W_IN;
    }
    if (form.is_checked(elements::position_wout)) {
        return DataModels::SEQUENCE_STEP_FUNCTION_W_OUT;
    }
    return DataModels::SEQUENCE_STEP_FUNCTION_LOOP;
}

// Reads the boxes of both levels, positions first. Once a box has failed, the remaining reads
// return the defaults already in the struct, which is harmless because the caller discards the
// programme on failure. Adding a box here also needs an entry in programme_boxes, or it would read
// as empty and have no mark.
void read_generator_programme(form_reader& in, programme& p)
{
    const auto& form = in.form();
    // The two lambdas look up the mark from the box name, so a box and its mark can't be paired
    // wrongly at a call.
    const auto number = [&](std::string_view box, range r, double fallback) {
        return in.number(box, error_mark_of(box), r, fallback);
    };
    const auto whole = [&](std::string_view box, range r, std::int32_t fallback) {
        return in.whole(box, error_mark_of(box), r, fallback);
    };
    p.positions_step_count = whole("sequence_positions_steps_textbox", range::above_zero, p.positions_step_count);
    p.positions_initial_angle = number("sequence_positions_initial_angle_textbox", range::any, p.positions_initial_angle);
    p.positions_angle_step = number("sequence_positions_angle_step_textbox", range::any, p.positions_angle_step);
    p.positions_angle_step_accel =
        number("sequence_positions_angle_step_accel_textbox", range::any, p.positions_angle_step_accel);
    p.positions_initial_time =
        number("sequence_positions_initial_time_textbox", range::zero_or_more, p.positions_initial_time);
    p.positions_time_step = number("sequence_positions_time_step_textbox", range::any, p.positions_time_step);
    p.positions_time_step_accel =
        number("sequence_positions_time_step_accel_textbox", range::any, p.positions_time_step_accel);
    p.positions_material_offset =
        whole("sequence_positions_material_offset_textbox", range::zero_or_more, p.positions_material_offset);
    p.positions_material_step = whole("sequence_positions_material_step_textbox", range::any, p.positions_material_step);
    p.positions_material_count =
        whole("sequence_positions_material_count_textbox", range::above_zero, p.positions_material_count);
    p.position_step_count = whole("sequence_position_steps_textbox", range::above_zero, p.position_step_count);
    p.position_step_function = position_function(form);
    p.position_angle_step = number("sequence_position_angle_step_textbox", range::any, p.position_angle_step);
    p.position_angle_step_accel =
        number("sequence_position_angle_step_accel_textbox", range::any, p.position_angle_step_accel);
    p.position_time_step = number("sequence_position_time_step_textbox", range::any, p.position_time_step);
    p.position_time_step_accel =
        number("sequence_position_time_step_accel_textbox", range::any, p.position_time_step_accel);
    p.position_material_duplicate =
        whole("sequence_position_material_duplicate_textbox", range::above_zero, p.position_material_duplicate);
    p.positions_angle_cycle_reset = form.is_checked("sequence_positions_angle_cycle_reset_checkbox");
    p.positions_time_cycle_reset = form.is_checked("sequence_positions_time_cycle_reset_checkbox");
    p.position_angle_cycle_reset = form.is_checked("sequence_position_angle_cycle_reset_checkbox");
    p.position_time_cycle_reset = form.is_checked("sequence_position_time_cycle_reset_checkbox");
}

// Builds one bit per selected group: group numbers 3 and 5 give 8 | 32 = 40. Rows beyond the list
// and empty entries are skipped, since the rows come from the snapshot and the groups from the
// context. The modulo keeps the shift below 32, because shifting a 32-bit value by its full width
// is undefined.
std::uint32_t cue_safety_mask(const sequence_form_snapshot& form, const sequence_form_context& context)
{
    std::uint32_t mask = 0;
    for (const std::size_t row : form.cue_safety_group_rows) {
        if (row < context.material_safety_groups.size() && context.material_safety_groups[row]) {
            const auto bit = DataModels::positive_modulo(context.material_safety_groups[row]->group_number(), 32);
            mask |= 1U << static_cast<std::uint32_t>(bit);
        }
    }
    return mask;
}

// Only text of length zero takes the fallback; blanks count as text.
std::string text_or(std::string_view text, std::string_view fallback)
{
    return std::string(text.empty() ? fallback : text);
}

// The single cue's material typed by hand, or none when a field failed.
std::shared_ptr<material_item> read_typed_material(form_reader& in, const sequence_form_context& context)
{
    // All numeric fields are read before anything is built, so a failure leaves no half-filled
    // material behind. The calibre is read without a range, because what it may be depends on the
    // mortar count.
    const auto& form = in.form();
    const double duration = in.number("sequence_positions_cue_duration_textbox",
                                      "sequence_positions_cue_duration_err_image", range::above_zero);
    const double lift_time = in.number("sequence_positions_cue_lift_time_textbox",
                                       "sequence_positions_cue_lift_time_err_image", range::zero_or_more);
    const std::int32_t mortar_count = in.whole("sequence_positions_cue_mortar_count_textbox",
                                               "sequence_positions_cue_mortar_count_err_image", range::zero_or_more);
    std::int32_t calibre = in.whole("sequence_positions_cue_calibre_textbox", "sequence_positions_cue_calibre_err_image",
                                    range::any);
    // A calibre is required only when mortars are used: 2 mortars with calibre 0 fail here, while
    // 0 mortars with calibre 0 pass. The failed() test keeps fallback values from being judged as
    // if they had been typed.
    if (!in.failed() && mortar_count > 0 && calibre <= 0) {
        in.fail("sequence_positions_cue_calibre_err_image", std::string(value_must_be_positive_with_mortars));
    }
    if (in.failed()) {
        return nullptr;
    }
    // Only a cue without mortars can get here with calibre 0, since the check above has refused
    // the other case. It is stored as 1.
    if (calibre == 0) {
        calibre = 1;
    }
    const std::string part_number(form.text(elements::cue_part_number));
    auto m = std::make_shared<material_item>();
    // The guid comes from the form even though the lookup by it found no database material, so the
    // new material carries the identity that the form holds.
    m->set_guid(std::string(form.text(elements::cue_guid)));
    m->set_part_number(part_number);
    m->set_is_switch(false);
    m->set_unit_price(0.0);
    m->set_type(text_or(form.text("sequence_positions_cue_type_suggest_box"), "Undefined"));
    m->set_classification(text_or(form.text("sequence_positions_cue_classification_suggest_box"), "Unclassified"));
    // The part number stands in for a missing description. It can't be empty here, because the
    // caller has already refused a cue without one.
    m->set_description(text_or(form.text("sequence_positions_cue_description_textbox"), part_number));
    m->set_label_description(part_number);
    m->set_mortar_count(mortar_count);
    m->set_gross_weight(1.0);
    m->set_net_explosive_weight(1.0);
    m->set_calibre(calibre);
    m->set_shots(1.0);
    m->set_lift_time(lift_time);
    m->set_duration(duration);
    m->set_safety_group_assignments(cue_safety_mask(form, context));
    return m;
}

// The single cue: its material and position become the form's lists.
void read_cue(form_reader& in, const sequence_form_context& context, programme& p, sequence_form_result& result)
{
    // Time and angle are checked first, then the two names, and last the typed material, so the
    // marks appear in that order. Each step returns on failure, which keeps the result free of
    // lists from a cue that did not pass.
    const auto& form = in.form();
    p.positions_initial_time =
        in.number("sequence_positions_cue_time_textbox", "sequence_positions_cue_time_err_image", range::zero_or_more);
    p.positions_initial_angle =
        in.number("sequence_positions_cue_angle_textbox", "sequence_positions_cue_angle_err_image", range::any);
    if (in.failed()) {
        return;
    }
    if (form.text(elements::cue_position).empty()) {
        in.fail("sequence_positions_cue_position_err_image");
        return;
    }
    if (form.text(elements::cue_part_number).empty()) {
        in.fail("sequence_positions_cue_part_number_err_image");
        return;
    }
    // A material found by guid is used as it is, and the typed duration, lift time, mortar count
    // and calibre are then not even read, so wrong text in those boxes does not block a known
    // material.
    auto m = DataModels::material_utils::material_item_find_by_guid(context.database_materials, form.text(elements::cue_guid));
    if (!m) {
        m = read_typed_material(in, context);
        if (!m) {
            return;
        }
        // The same object goes into the intent and the narrowed list below. Whoever commits the
        // intent therefore stores the very material that the sequence refers to, not a copy of it.
        result.new_material = m;
        p.positions_material_step = 1;
    }
    result.form_materials = std::vector<std::shared_ptr<material_item>>{m};
    // An existing position of the script is reused so that the sequence shares it. Otherwise a new
    // one is made with only its name set, and is reported as an intent because the script's own
    // list must not change here.
    auto at = position::find_position(context.script_positions, form.text(elements::cue_position));
    if (!at) {
        at = std::make_shared<position>();
        at->set_position_name(std::string(form.text(elements::cue_position)));
        result.new_position = at;
    }
    result.form_positions = std::vector<std::shared_ptr<position>>{at};
}

// Copies the programme field by field. A parameter added to the struct must be added here too, or
// the value read from the form would be dropped without any error.
void set_programme(sequence& s, const programme& p)
{
    s.set_positions_initial_time(p.positions_initial_time);
    s.set_positions_initial_angle(p.positions_initial_angle);
    s.set_positions_step_count(p.positions_step_count);
    s.set_positions_step_function(p.positions_step_function);
    s.set_positions_angle_step(p.positions_angle_step);
    s.set_positions_angle_step_accel(p.positions_angle_step_accel);
    s.set_positions_time_step(p.positions_time_step);
    s.set_positions_time_step_accel(p.positions_time_step_accel);
    s.set_positions_material_offset(p.positions_material_offset);
    s.set_positions_material_step(p.positions_material_step);
    s.set_positions_material_count(p.positions_material_count);
    s.set_positions_time_cycle_reset(p.positions_time_cycle_reset);
    s.set_positions_angle_cycle_reset(p.positions_angle_cycle_reset);
    s.set_position_step_count(p.position_step_count);
    s.set_position_step_function(p.position_step_function);
    s.set_position_angle_step(p.position_angle_step);
    s.set_position_angle_step_accel(p.position_angle_step_accel);
    s.set_position_time_step(p.position_time_step);
    s.set_position_time_step_accel(p.position_time_step_accel);
    s.set_position_material_duplicate(p.position_material_duplicate);
    s.set_position_time_cycle_reset(p.position_time_cycle_reset);
    s.set_position_angle_cycle_reset(p.position_angle_cycle_reset);
}

// Picks the cue's own list when there is one, otherwise the form's. The choice depends on the
// optional being set, not on its size, so a narrowed list that is empty would still win. The span
// only views the vector, so the result holding it must stay alive and unchanged during the loop.
template <class T>
std::span<const std::shared_ptr<T>> chosen(const std::optional<std::vector<std::shared_ptr<T>>>& narrowed,
                                           std::span<const std::shared_ptr<T>> form_list)
{
    return narrowed ? std::span<const std::shared_ptr<T>>(*narrowed) : form_list;
}

std::string_view error_mark_of(std::string_view box)
{
    // Each generator box's mark is its name with "_textbox" turned into "_err_image"; the table
    // keeps the marks as literals so they outlive the snapshot.
    static const auto marks = [] {
        std::map<std::string, std::string, std::less<>> made;
        for (const auto b : programme_boxes) {
            // Cuts the 8 characters of "_textbox" and adds the new ending:
            // "sequence_position_steps_textbox" becomes "sequence_position_steps_err_image". Every
            // name in the table must end that way, or the cut would remove part of its real name.
            std::string mark(b.substr(0, b.size() - std::string_view("_textbox").size()));
            made.emplace(std::string(b), mark + "_err_image");
        }
        return made;
    }();
    // A box outside the generator table gives an empty mark, so a failure there would be reported
    // without naming an element. The view returned points into the static map and stays valid
    // after validation ends.
    const auto found = marks.find(box);
    return found == marks.end() ? std::string_view() : std::string_view(found->second);
}

}  // namespace

// An element that was never captured reads the same as an empty box. The view points into the
// snapshot's map, so it must not be kept longer than the snapshot.
std::string_view sequence_form_snapshot::text(std::string_view element) const
{
    const auto found = texts.find(element);
    return found == texts.end() ? std::string_view() : std::string_view(found->second);
}

bool sequence_form_snapshot::is_checked(std::string_view element) const
{
    return checked.contains(element);
}

// Copying everything at once means that validation sees one consistent state and never calls back
// into the view.
sequence_form_snapshot sequence_form_snapshot::read(const script_page_view_interface& view)
{
    sequence_form_snapshot form;
    const auto read_texts = [&](const auto& boxes) {
        for (const auto box : boxes) {
            form.texts.emplace(std::string(box), view.text(box));
        }
    };
    read_texts(programme_boxes);
    read_texts(other_boxes);
    for (const auto box : check_boxes) {
        if (view.is_checked(box)) {
            form.checked.emplace(box);
        }
    }
    // These are bare row indexes. They mean something only against a context whose safety groups
    // are in the same order as the grid was at this moment.
    form.cue_safety_group_rows = view.selected_rows(elements::cue_safety_groups);
    return form;
}

// The limits are compared before the cast, so a large number is refused and not wrapped:
// 2147483647 is accepted, 2147483648 gives none.
std::optional<std::int32_t> sequence_form_whole_number(std::string_view text)
{
    const auto value = number_parser::parse_integer(text);
    if (!value || *value < std::numeric_limits<std::int32_t>::min() || *value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*value);
}

// As at the position level, the first checked button in this order wins. The result selects the
// validation path, so pause point and cue are told apart here from the functions that use the
// generator boxes.
sequence_step_function sequence_form_positions_function(const sequence_form_snapshot& form)
{
    if (form.is_checked(elements::positions_z)) {
        return DataModels::SEQUENCE_STEP_FUNCTION_Z;
    }
    if (form.is_checked(elements::positions_win)) {
        return DataModels::SEQUENCE_STEP_FUNCTION_W_IN;
    }
    if (form.is_checked(elements::positions_wout)) {
        return DataModels::SEQUENCE_STEP_FUNCTION_W_OUT;
    }
    if (form.is_checked(elements::positions_pause_point)) {
        return DataModels::SEQUENCE_STEP_FUNCTION_PAUSE_POINT;
    }
    if (form.is_checked(elements::positions_cue)) {
        return DataModels::SEQUENCE_STEP_FUNCTION_CUE;
    }
    return DataModels::SEQUENCE_STEP_FUNCTION_LOOP;
}

// Returns a mark or a complete result, never a mixture. The context is only read, although the
// sequence will share the materials and positions it points to.
sequence_form_outcome sequence_form_validate(const sequence_form_snapshot& form, const sequence_form_context& context)
{
    form_reader in(form);
    // Common to every path and read first, so a bad sequence number hides any other fault in the
    // form until it is corrected.
    const std::int32_t number = in.whole(elements::number, "sequence_number_err_image", range::zero_or_more);
    programme p;
    p.positions_step_function = sequence_form_positions_function(form);
    sequence_form_result result;
    switch (p.positions_step_function) {
    case DataModels::SEQUENCE_STEP_FUNCTION_PAUSE_POINT:
        p.positions_initial_time = in.number("sequence_positions_pause_point_time_textbox",
                                             "sequence_positions_pause_point_time_err_image", range::zero_or_more);
        break;
    case DataModels::SEQUENCE_STEP_FUNCTION_CUE:
        read_cue(in, context, p, result);
        break;
    default:
        // The generator needs at least one material and one position, so empty lists are reported
        // before any of its boxes. These marks carry no tooltip. The pause point path has no such
        // check and accepts empty lists.
        if (!in.failed() && context.form_materials.empty()) {
            in.fail("sequence_material_err_image");
        }
        if (!in.failed() && context.form_positions.empty()) {
            in.fail("sequence_positions_err_image");
        }
        read_generator_programme(in, p);
        break;
    }
    // Every path ends here, so this one test guards all values read above. No sequence exists
    // before it, and intents gathered in the result are dropped with it.
    if (in.failed()) {
        return *in.mark();
    }
    result.s = std::make_shared<sequence>(context.firing_pulse);
    result.s->set_sequence_number(number);
    result.s->set_sequence_hint(std::string(form.text(elements::hint)));
    // Only a cue narrows the lists. A pause point and the generator functions take the form's own
    // lists, in their order, which may be empty for a pause point.
    for (const auto& at : chosen(result.form_positions, context.form_positions)) {
        result.s->positions().add(at);
    }
    for (const auto& m : chosen(result.form_materials, context.form_materials)) {
        result.s->sequence_material_items().add(m);
    }
    set_programme(*result.s, p);
    return result;
}

}  // namespace Skorvan
