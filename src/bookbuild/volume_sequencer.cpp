#include "bookbuild/volume_sequencer.h"

namespace koten::build {

bool CVolumeSequencer::Enter(const BookPlace& part, const BookPlace& book, const BookPlace& volume,
                             std::string* error) {
    const bool newPart = !m_bBegun || part.id != m_nPart;
    const bool newBook = newPart || book.id != m_nBook;
    const bool newVolume = newBook || volume.id != m_nVolume;
    if (!newVolume) return true;
    if (!End(error)) return false;
    if (newPart && !m_Builder.BeginPart(part.name, error)) return false;
    if (newBook && !m_Builder.BeginBook(book.name, error)) return false;
    if (!m_Builder.BeginVolume(volume.name, error)) return false;
    m_bOpen = m_bBegun = true;
    m_nPart = part.id;
    m_nBook = book.id;
    m_nVolume = volume.id;
    return true;
}

bool CVolumeSequencer::End(std::string* error) {
    if (!m_bOpen) return true;
    m_bOpen = false;
    return m_Builder.EndVolume(error);
}

}  // namespace koten::build
