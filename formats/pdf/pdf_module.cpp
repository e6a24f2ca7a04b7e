// The entry points of valdoria-pdf, the PDF writer as a module (pdf_module.h).
#include "formats/pdf/pdf_module.h"

#include <QtGlobal>
#include <exception>
#include <new>

#include "formats/pdf/pdf_writer.h"

extern "C" {

Q_DECL_EXPORT const char* valdoria_pdf_interface() {
  static const std::string text = valdoria::PdfModuleInterface();
  return text.c_str();
}

Q_DECL_EXPORT int valdoria_pdf_write(const valdoria::ReportDocument* document,
                                     const valdoria::StatementMetadata* metadata,
                                     std::string* bytes, std::string* error) {
  // Nothing thrown here may reach the loader, which is another module.
  try {
    *bytes = valdoria::PdfBytes(*document, *metadata);
    return 0;
  } catch (const valdoria::ReportError& e) {
    *error = e.what();
  } catch (const std::bad_alloc&) {
    *error = "无法生成PDF计算书：内存不足。";
  } catch (...) {
    *error = "无法生成PDF计算书。";
  }
  return 1;
}

Q_DECL_EXPORT void valdoria_pdf_end() {
  valdoria::EndGuiApplication();
}

}  // extern "C"

// The loader checks the types of these entry points against pdf_module.h's.
static_assert(
    std::is_same_v<decltype(&valdoria_pdf_interface), valdoria::PdfModuleInterfaceFunction>);
static_assert(std::is_same_v<decltype(&valdoria_pdf_write), valdoria::PdfModuleWriteFunction>);
static_assert(std::is_same_v<decltype(&valdoria_pdf_end), valdoria::PdfModuleEndFunction>);
