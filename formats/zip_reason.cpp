#include "formats/zip_reason.h"

#include <zip.h>

namespace valdoria {

std::string ZipReason(zip_error* error) {
  const int code = error ? zip_error_code_zip(error) : ZIP_ER_INTERNAL;
  switch (code) {
    case ZIP_ER_NOZIP:
      return "不是zip压缩包";
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC:
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_ZLIB:
      return "压缩包已损坏";
    case ZIP_ER_EOF:
      return "文件不完整";
    case ZIP_ER_MULTIDISK:
      return "不支持分卷压缩包";
    case ZIP_ER_COMPNOTSUPP:
      return "不支持其中的压缩方式";
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
      return "压缩包已加密";
    case ZIP_ER_MEMORY:
      return "内存不足";
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
      return "读取出错";
    case ZIP_ER_WRITE:
      return "写入出错";
    case ZIP_ER_OPEN:
      return "无法打开";
    case ZIP_ER_NOENT:
      return "找不到其中的条目";
    default:
      return "压缩包处理出错（libzip错误码" + std::to_string(code) + "）";
  }
}

}  // namespace valdoria
