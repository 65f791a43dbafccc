#pragma once
// The model file (".mmd"): XML in Windows-1251 with the document element "Model", written as
// one tag or one text per line, texts and values escaped.
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <string>

namespace vqz::ide {

class CModel;

// A model file that cannot be read, or that is not a model this program can hold.
class EModelFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QStringList ModelFileLines(const CModel& model);
// Writes the file atomically; throws std::runtime_error and keeps the previous file.
void SaveModelFile(const CModel& model, const QString& path);

// Replaces the model by the file's, and returns the file's bytes. Throws EModelFileError for a
// file that is missing, not well-formed, or holds a bad number, kind, position or size; the
// model is then untouched.
std::string LoadModelFile(CModel& model, const QString& path);
// The same from the file's text.
void LoadModelText(CModel& model, const QString& xml);

}  // namespace vqz::ide
