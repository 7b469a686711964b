// dorvalex-artgen: makes the program's pictures (piece sets, wood textures,
// icon, splash picture) into a folder, always the same bytes for the same fonts.
//
//   dorvalex-artgen OUTPUT_DIR [--font FILE] [--title-font FILE] [--preview DIR]

#include "ArtFiles.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <cstdio>

// Exits with 0 on success, 1 when the generator reports an error, which goes to stderr, and 2 when
// the output folder is missing or more than one is given.
int main(int argc, char** argv)
{
    // Pictures only: no window system needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The constructor loads the platform plugin, so the variable has to be set before this line; a
    // value already in the environment wins.
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("dorvalex-artgen"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Makes Dorvalex's piece sets, textures, icon and splash picture."));
    parser.addHelpOption();
    parser.addPositionalArgument(
        QStringLiteral("output"), QStringLiteral("Folder to write the pictures into."));
    // The default path is a macro that must expand to a string literal, since QStringLiteral
    // cannot wrap a runtime value.
    const QCommandLineOption fontOption(QStringLiteral("font"),
        QStringLiteral("Font file with the chess glyphs U+2654..U+265F."), QStringLiteral("file"),
        QStringLiteral(DORVALEX_PIECE_FONT));
    const QCommandLineOption titleFontOption(QStringLiteral("title-font"),
        QStringLiteral("Font file for the program's name on the splash picture."), QStringLiteral("file"),
        QStringLiteral(DORVALEX_TITLE_FONT));
    const QCommandLineOption previewOption(QStringLiteral("preview"),
        QStringLiteral("Also write sample boards and enlarged piece sets into this folder."),
        QStringLiteral("dir"));
    parser.addOption(fontOption);
    parser.addOption(titleFontOption);
    parser.addOption(previewOption);
    // Handles --help and unknown options by ending the process itself, so the options have to be
    // registered first.
    parser.process(app);

    // showHelp() does not return, so constFirst() below has an element to read.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    ArtGenerator generator(parser.value(fontOption), parser.value(titleFontOption));
    QString error;
    if (!generator.isReady(&error)) {
        std::fprintf(stderr, "dorvalex-artgen: %s\n", qPrintable(error));
        return 1;
    }
    if (!generator.writeAll(parser.positionalArguments().constFirst(), &error)) {
        std::fprintf(stderr, "dorvalex-artgen: %s\n", qPrintable(error));
        return 1;
    }
    // Previews come last: if they fail, the exit code is 1 although writeAll() has already
    // succeeded.
    if (parser.isSet(previewOption) && !generator.writePreviews(parser.value(previewOption), &error)) {
        std::fprintf(stderr, "dorvalex-artgen: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
