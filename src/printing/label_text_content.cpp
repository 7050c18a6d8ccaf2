/*
 * Turns numbers into label text; a calibre gets its unit without a space, so 30 becomes "30mm".
 */
#include "printing/label_text_content.h"

#include "model/number_formatter.h"

namespace Skorvan {

std::string label_text_content::number_text(double value)
{
    return DataModels::general_number_text(value);
}

std::string label_text_content::calibre_text(double millimetres)
{
    return number_text(millimetres) + "mm";
}

}  // namespace Skorvan
