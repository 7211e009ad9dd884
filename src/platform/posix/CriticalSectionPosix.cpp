/*
 * Places a recursive pthread mutex in the object's raw storage, so a thread that holds it may
 * Enter again and needs one Leave for each Enter.
 */
#include "platform/CriticalSection.h"

#include <pthread.h>

namespace orvik {

namespace {
pthread_mutex_t* Mutex(unsigned char* storage) { return reinterpret_cast<pthread_mutex_t*>(storage); }
}  // namespace

TCriticalSection::TCriticalSection() {
    // Stops the build if the mutex does not fit the storage.
    static_assert(sizeof(pthread_mutex_t) <= sizeof storage_);
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(Mutex(storage_), &attributes);
    pthread_mutexattr_destroy(&attributes);
}

TCriticalSection::~TCriticalSection() { pthread_mutex_destroy(Mutex(storage_)); }

void TCriticalSection::Enter() { pthread_mutex_lock(Mutex(storage_)); }

void TCriticalSection::Leave() { pthread_mutex_unlock(Mutex(storage_)); }

}  // namespace orvik
