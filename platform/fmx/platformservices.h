#pragma once
// The registry of the platform's services. Code asks it whether a service is
// offered before using it; the platform offers its own services (clipboard,
// dialogs) while the widget application object exists.
#include <map>
#include <typeindex>
#include <typeinfo>

class TPlatformServices {
public:
    static TPlatformServices &Current();

    // True, with the service in service, when Service is offered.
    template <class Service> bool SupportsPlatformService(Service *&service) const
    {
        service = static_cast<Service *>(Find(typeid(Service)));
        return service != nullptr;
    }
    template <class Service> bool SupportsPlatformService() const { return Find(typeid(Service)) != nullptr; }

    // Offers service as Service in place of any earlier one; the caller keeps
    // it alive while it is offered.
    template <class Service> void AddPlatformService(Service *service) { FServices[typeid(Service)] = service; }
    template <class Service> void RemovePlatformService() { FServices.erase(typeid(Service)); }

private:
    TPlatformServices();
    void *Find(const std::type_index &service) const;

    std::map<std::type_index, void *> FServices;
};
