#include "formats/docx/zip_reason.h"

#include <zip.h>

namespace valdoria {

namespace {

struct ZipWords {
  int code;
  const char* reading;  // nullptr: no words of its own for a file read
  const char* writing;  // nullptr: no words of its own for a package built
};

constexpr ZipWords kZipWords[] = {
    {ZIP_ER_NOZIP, "不是zip压缩包", "不是zip压缩包"},
    {ZIP_ER_INCONS, "压缩包的目录与其中的数据不符", "压缩包已损坏"},
    {ZIP_ER_NOENT, "压缩包的目录与其中的数据不符", "找不到其中的条目"},
    {ZIP_ER_EXISTS, "压缩包中有两个同名的条目", nullptr},
    {ZIP_ER_MULTIDISK, "这是分卷压缩包的一部分", "不支持分卷压缩包"},
    {ZIP_ER_CRC, "数据的校验和不符，已损坏", "压缩包已损坏"},
    {ZIP_ER_ZLIB, "压缩的数据已损坏", "压缩包已损坏"},
    {ZIP_ER_COMPRESSED_DATA, "压缩的数据已损坏", "压缩包已损坏"},
    {ZIP_ER_COMPNOTSUPP, "使用了不支持的压缩方法", "不支持其中的压缩方式"},
    {ZIP_ER_ENCRNOTSUPP, "条目已加密", "压缩包已加密"},
    {ZIP_ER_NOPASSWD, "条目已加密", "压缩包已加密"},
    {ZIP_ER_WRONGPASSWD, "条目已加密", "压缩包已加密"},
    {ZIP_ER_MEMORY, "内存不足", "内存不足"},
    {ZIP_ER_EOF, "文件在中途结束", "文件不完整"},
    {ZIP_ER_READ, "读取数据出错", "读取出错"},
    {ZIP_ER_SEEK, "读取数据出错", "读取出错"},
    {ZIP_ER_TELL, "读取数据出错", "读取出错"},
    {ZIP_ER_WRITE, nullptr, "写入出错"},
    {ZIP_ER_OPEN, nullptr, "无法打开"},
#ifdef ZIP_ER_DATA_LENGTH
    {ZIP_ER_DATA_LENGTH, "条目的长度与声明的不符", nullptr},
#endif
};

const ZipWords* WordsFor(int code) {
  for (const ZipWords& words : kZipWords) {
    if (words.code == code) return &words;
  }
  return nullptr;
}

}  // namespace

std::string ZipReadReason(int code) {
  const ZipWords* words = WordsFor(code);
  if (words != nullptr && words->reading != nullptr) return words->reading;
  return "压缩包已损坏（错误" + std::to_string(code) + "）";
}

std::string ZipReason(zip_error* error) {
  const int code = error ? zip_error_code_zip(error) : ZIP_ER_INTERNAL;
  const ZipWords* words = WordsFor(code);
  if (words != nullptr && words->writing != nullptr) return words->writing;
  return "压缩包处理出错（libzip错误码" + std::to_string(code) + "）";
}

}  // namespace valdoria
