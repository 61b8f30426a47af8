#pragma once
// A certificate authority and a server certificate for 127.0.0.1 and localhost, made for a test
// (EC P-256, valid from an hour ago for a day), written as PEM files into a folder.
#include <string>

namespace testsupport {

struct TestCertificates {
    std::string caFile;    // the authority's certificate: what a client trusts
    std::string certFile;  // the server's certificate, signed by the authority
    std::string keyFile;   // the server's private key
};

// Throws std::runtime_error when OpenSSL fails.
TestCertificates MakeTestCertificates(const std::string& folder);

}  // namespace testsupport
