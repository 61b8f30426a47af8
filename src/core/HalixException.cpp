/*
 * Stores the details of an error and renders them as one text, which the main constructor passes
 * to SendBugReport once the members are set.
 */
#include "core/HalixException.h"

#include "core/CBugReport.h"

HalixException::HalixException(int32_t number, std::string_view description, std::string_view function,
                               std::string_view file, int32_t line)
    : m_Line(line), m_Number(number), m_Description(description), m_Function(function), m_File(file) {
    SendBugReport(0, "Resource Failed!", GetFullDescription());
}

HalixException::HalixException(int32_t number, std::string_view description, std::string_view function)
    : HalixException(number, description, function, {}, 0) {}

std::string HalixException::GetFullDescription() const {
    const std::string rule(35, '-');
    std::string text =
        "An exception has been thrown!\r\n\r\n" + rule + "\nDetails:\n" + rule + "\r\nError #: ";
    text += std::to_string(m_Number);
    text += "\r\nFunction: ";
    text += m_Function;
    text += "\r\nDescription: ";
    text += m_Description;
    text += ". ";
    if (m_Line > 0) {
        text += "\r\nFile: ";
        text += m_File;
        text += "\r\nLine: ";
        text += std::to_string(m_Line);
    }
    return text;
}
