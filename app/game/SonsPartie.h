#pragma once

namespace dorvalex {

// The game's eight sounds, named by what happened; the window decides how they are played.
struct TSonsPartie
{
    enum Son
    {
        Capture,
        Echec,
        Illegal,
        Legal,
        Mat,
        Nouveau,
        Pat,
        Promotion,
        NombreSons
    };
};

} // namespace dorvalex
